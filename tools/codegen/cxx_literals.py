"""C++ literals for the tables the build compiles in."""


def utf16_literal(text):
    """A C++ UTF-16 string literal holding text: the program shares it without a copy."""
    out = ['u"']
    for char in text:
        code = ord(char)
        if char in '"\\':
            out.append("\\" + char)
        elif 0x20 <= code < 0x7F and char != "?":
            out.append(char)
        elif code < 0x80:
            out.append("\\%03o" % code)  # a universal name may not spell a basic character
        elif code < 0x10000:
            out.append("\\u%04X" % code)
        else:
            out.append("\\U%08X" % code)
    out.append('"')
    return "".join(out)
