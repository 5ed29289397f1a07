#!/usr/bin/env python3
"""The Windows packages' texts, taken from the translations.

    windows_texts.py PO_DIR rc OUTPUT.rc LANGUAGES
                                           the version resource's StringFileInfo blocks, one per
                                           language of LANGUAGES (the build's list of po/LINGUAS,
                                           one code a line), and QUELMAR_TRANSLATIONS for its
                                           VarFileInfo
    windows_texts.py PO_DIR msi            two lines in English: the program's generic name and
                                           its one-line description, for the MSI

The texts are those of the desktop entry (its GenericName and Comment), so that Windows and
Linux describe Quelmar alike. msgfmt reads the .po files (and checks them); German is the source.
"""

import gettext
import io
import os
import subprocess
import sys

GENERIC_NAME = 'Spulenrechner'
COMMENT = 'Eigenkapazität und Induktivität einer Spule aus zwei Resonanzfrequenzen'
SOURCE = 'de'
# Windows' language identifiers for the codes of po/LINGUAS.
LANGUAGE_IDS = {
    'de': 0x0407, 'en': 0x0409, 'fr': 0x040C, 'es': 0x0C0A, 'it': 0x0410, 'pt_BR': 0x0416,
    'nl': 0x0413, 'pl': 0x0415, 'cs': 0x0405, 'ru': 0x0419, 'uk': 0x0422, 'zh_CN': 0x0804,
    'ja': 0x0411,
}
UNICODE_CODE_PAGE = 1200


def languages(languages_file):
    with open(languages_file, encoding='utf-8') as f:
        return [line.strip() for line in f if line.strip()]


def translator(po_dir, code):
    if code == SOURCE:
        return gettext.NullTranslations()
    mo = subprocess.run(['msgfmt', '--check', '-o', '-', os.path.join(po_dir, code + '.po')],
                        check=True, stdout=subprocess.PIPE).stdout
    return gettext.GNUTranslations(io.BytesIO(mo))


def rc_string(text):
    """A wide string literal that needs no code page: every character beyond ASCII escaped."""
    out = []
    for character in text:
        if character in '"\\':
            out.append('\\' + character)
        elif ' ' <= character <= '~':
            out.append(character)
        else:
            out.append('\\x%04x' % ord(character))
    return 'L"' + ''.join(out) + '"'


def write_rc(po_dir, output, languages_file):
    codes = [SOURCE] + languages(languages_file)
    missing = [code for code in codes if code not in LANGUAGE_IDS]
    if missing:
        sys.exit(f'{sys.argv[0]}: no Windows language identifier for {", ".join(missing)}')
    lines = ['// Written by tools/windows_texts.py from po/: the description in each language.']
    pairs = ', '.join(f'0x{LANGUAGE_IDS[code]:04X}, {UNICODE_CODE_PAGE}' for code in codes)
    lines.append(f'#define QUELMAR_TRANSLATIONS {pairs}')
    for code in codes:
        description = 'Quelmar, ' + translator(po_dir, code).gettext(GENERIC_NAME)
        lines += [f'    BLOCK "{LANGUAGE_IDS[code]:04X}{UNICODE_CODE_PAGE:04X}"',
                  '    BEGIN',
                  f'      QUELMAR_VERSION_TEXTS({rc_string(description)})',
                  '    END']
    with open(output, 'w', encoding='ascii', newline='\n') as f:
        f.write('\n'.join(lines) + '\n')


def main(argv):
    if len(argv) == 5 and argv[2] == 'rc':
        write_rc(argv[1], argv[3], argv[4])
    elif len(argv) == 3 and argv[2] == 'msi':
        english = translator(argv[1], 'en')
        print(english.gettext(GENERIC_NAME))
        print(english.gettext(COMMENT))
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
