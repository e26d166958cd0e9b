#pragma once

#include <span>

// The style display names by family, written at build time from the style table
// (src/styles/data/styles.json) by tools/catalog/style_catalogue_names.py. Only
// model/catalogues.cpp reads them.
namespace model::detail {

struct StyleFamilyRow {
    const char16_t* family;
    std::span<const char16_t* const> names;  // in the family's listed order
};

extern const StyleFamilyRow kStyleFamilyRows[3];  // "Jazz", "Latin", "Pop"

}  // namespace model::detail
