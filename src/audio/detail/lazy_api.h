#pragma once

// A member holding a pointer to the library function of the same name, typed by
// its own declaration so a changed signature fails to compile.
#define ZORVI_LAZY_MEMBER(name) decltype(&::name) name = nullptr;
