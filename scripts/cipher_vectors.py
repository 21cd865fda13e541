#!/usr/bin/env python3
"""Computes the known-answer tables of the text cipher tests.

This is an independent model of the cipher, written only with Python's
hashlib and a few lines of RC4, so that the C++ tests compare the library
against something that shares no code with it:

    cipher text = uppercase hex of RC4(key = MD5(pass phrase),
                                       UTF-8(text) + one NUL byte)

The pass phrase is read from the default of the VORN_CIPHER_PASS_PHRASE cache
variable in src/CMakeLists.txt (or given with --pass-phrase), so the phrase
itself is written down in one place only.

Usage:
    scripts/cipher_vectors.py            # the known answers of cipher_test.cpp
    scripts/cipher_vectors.py --rfc6229  # the RC4 key stream test vectors
"""

import argparse
import hashlib
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent


def default_pass_phrase():
    text = (ROOT / "src" / "CMakeLists.txt").read_text(encoding="utf-8")
    match = re.search(r'set\(VORN_CIPHER_PASS_PHRASE\s+"([^"]*)"', text)
    if not match:
        sys.exit("VORN_CIPHER_PASS_PHRASE default not found in src/CMakeLists.txt")
    return match.group(1)


def rc4(key, data):
    """RC4 from the start of the key stream."""
    s = list(range(256))
    j = 0
    for i in range(256):
        j = (j + s[i] + key[i % len(key)]) & 0xFF
        s[i], s[j] = s[j], s[i]
    out = bytearray()
    i = j = 0
    for byte in data:
        i = (i + 1) & 0xFF
        j = (j + s[i]) & 0xFF
        s[i], s[j] = s[j], s[i]
        out.append(byte ^ s[(s[i] + s[j]) & 0xFF])
    return bytes(out)


def utf8_of_units(units):
    """UTF-8 of a list of UTF-16 code units; unpaired surrogates give U+FFFD."""
    out = bytearray()
    i = 0
    while i < len(units):
        u = units[i]
        if 0xD800 <= u <= 0xDBFF and i + 1 < len(units) and 0xDC00 <= units[i + 1] <= 0xDFFF:
            cp = 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00)
            i += 2
        else:
            cp = 0xFFFD if 0xD800 <= u <= 0xDFFF else u
            i += 1
        out += chr(cp).encode("utf-8")
    return bytes(out)


def cxx_u16(units):
    """A char16_t literal, with every unit outside printable ASCII escaped."""
    parts = []
    for u in units:
        if 0x20 <= u < 0x7F and chr(u) not in '"\\':
            parts.append(chr(u))
        else:
            parts.append("\\x%04X" % u)
    # A hex escape swallows following hex digits: split the literal after one.
    text = ""
    for index, part in enumerate(parts):
        text += part
        if part.startswith("\\x") and index + 1 < len(parts) and not parts[index + 1].startswith("\\"):
            if re.match(r"[0-9A-Fa-f]", parts[index + 1]):
                text += '" u"'
    return 'u"' + text + '"'


def units_of(text):
    data = text.encode("utf-16-le", "surrogatepass")
    return [data[k] | (data[k + 1] << 8) for k in range(0, len(data), 2)]


def hex_upper(data):
    return data.hex().upper()


def wrap_literal(digits, width=96):
    lines = ['    "%s"' % digits[k:k + width] for k in range(0, len(digits), width)]
    return "\n".join(lines)


def table(pass_phrase):
    """Prints the known-answer part of tests/text_cipher/cipher_test.cpp."""
    key = hashlib.md5(pass_phrase.encode("ascii")).digest()

    def encrypt(units):
        return hex_upper(rc4(key, utf8_of_units(units) + b"\x00"))

    def enciphered(plain_bytes):
        """A cipher text whose deciphered bytes are exactly plain_bytes."""
        return hex_upper(rc4(key, plain_bytes))

    def row(name, plain, cipher, text):
        plain_cxx = "std::nullopt" if plain is None else cxx_u16(plain)
        return '      {"%s", %s, u"%s", %s},' % (name, plain_cxx, cipher, cxx_u16(text))

    print("const unsigned char kDefaultKey[16] = {%s};" % ", ".join("0x%02X" % b for b in key))
    print()

    long_units = units_of("abcd\u00e9f\u20ac" * 200)
    assert len(utf8_of_units(long_units)) == 2000
    print("constexpr char kLongCipher[] =\n%s;" % wrap_literal(encrypt(long_units)))
    print()

    rows = []
    rows.append("      // Both ways.")
    for name, text in [("empty text", ""), ("one ASCII letter", "A"),
                       ("ASCII sentence", "Hello, World!"),
                       ("two- and three-byte UTF-8", "Gr\u00fc\u00dfe \u20ac"),
                       ("outside the BMP", "x\U0001F600y")]:
        units = units_of(text)
        rows.append(row(name, units, encrypt(units), units))
    rows.append('      {"2000 bytes of UTF-8, three chunks", longText, W(kLongCipher), longText},')
    rows.append("      // A lone surrogate is enciphered as U+FFFD and comes back as such.")
    lone = units_of("a") + [0xD800] + units_of("b")
    rows.append(row("lone surrogate", lone, encrypt(lone), units_of("a\ufffdb")))

    rows.append("      // Decrypt only.")
    sentence = units_of("Hello, World!")
    rows.append(row("lowercase digits", None, encrypt(sentence).lower(), sentence))
    one = encrypt(units_of("A"))
    rows.append(row("odd length, leading 0 dropped", None, "0" + one, units_of("A")))
    rows.append(row("text ends at the first deciphered NUL", None,
                    enciphered(b"A\x00B\x00"), units_of("A")))

    rows.append("      // Failures: each gives the empty text.")
    for name, cipher in [("a space between digits", one[:2] + " " + one[2:]),
                         ("a trailing space", one + " "), ("a letter beyond F", "1G"),
                         ("a non-ASCII digit", one[:2] + "\u0661" + one[3:]),
                         ("no digits at all", ""), ("the single digit 0", "0")]:
        rows.append(row(name, None, "".join(
            c if ord(c) < 0x80 else "\\x%04X\" u\"" % ord(c) for c in cipher), []))
    for name, data in [("deciphers to byte FF", b"\xff\x00"),
                       ("deciphers to a stray continuation byte", b"a\x80\x00"),
                       ("deciphers to a truncated sequence", b"\xe2\x82\x00"),
                       ("deciphers to an overlong form", b"\xc0\xaf\x00"),
                       ("deciphers to an encoded surrogate", b"\xed\xa0\x80\x00"),
                       ("deciphers to a code point above U+10FFFF", b"\xf4\x90\x80\x80\x00")]:
        rows.append(row(name, None, enciphered(data), []))
    print("\n".join(rows))
    print()

    print("// RC4 over 3001 zero bytes, the last 16 bytes:")
    print('"%s"' % hex_upper(rc4(key, bytes(3001))[-16:]))


def rfc6229():
    keys = ["0102030405060708090a0b0c0d0e0f10", "ebb46227c6cc8b37641910833222772a"]
    offsets = [0, 16, 240, 256, 496, 512, 752, 768, 1008, 1024,
               1520, 1536, 2032, 2048, 3056, 3072, 4080, 4096]
    for key_hex in keys:
        stream = rc4(bytes.fromhex(key_hex), bytes(4112))
        print("// key %s" % key_hex)
        for offset in offsets:
            print('{%u, "%s"},' % (offset, stream[offset:offset + 16].hex().upper()))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--pass-phrase", help="pass phrase (default: the build default)")
    parser.add_argument("--rfc6229", action="store_true", help="print the RC4 key stream vectors")
    args = parser.parse_args()
    if args.rfc6229:
        rfc6229()
    else:
        table(args.pass_phrase if args.pass_phrase is not None else default_pass_phrase())


if __name__ == "__main__":
    main()
