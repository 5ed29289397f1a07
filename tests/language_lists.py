#!/usr/bin/env python3
"""The lists kept beside po/LINGUAS name the same languages.

    language_lists.py LANGUAGES    the build's list of po/LINGUAS, one code a line

The installer offers German and every language of the list, each with its
own texts (win32/installer/quelmar.nsi and languages/NAME.nsh, NAME being
NSIS's name of the language); Chinese and Japanese, which Tahoma cannot
draw, have faces of their own in the Win32 window (win32/scaling.cpp) and in
the page (web/page/quelmar.css).
"""

import os
import re
import sys

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')

# NSIS's name of each language (Contrib/Language files), German, the source, included.
NSIS_NAMES = {
    'de': 'German', 'en': 'English', 'fr': 'French', 'es': 'Spanish', 'it': 'Italian',
    'pt_BR': 'PortugueseBR', 'nl': 'Dutch', 'pl': 'Polish', 'cs': 'Czech', 'ru': 'Russian',
    'uk': 'Ukrainian', 'zh_CN': 'SimpChinese', 'ja': 'Japanese',
}
# Languages whose script Tahoma does not have: each needs its own faces.
OWN_FACES = ('zh', 'ja', 'ko')


def read(path):
    with open(os.path.join(SOURCE, path), encoding='utf-8') as f:
        return f.read()


def main():
    with open(sys.argv[1], encoding='utf-8') as f:
        languages = ['de'] + f.read().split()
    faults = []

    unnamed = [code for code in languages if code not in NSIS_NAMES]
    faults += [f'{code}: no NSIS name in tests/language_lists.py' for code in unnamed]
    wanted = [NSIS_NAMES[code] for code in languages if code in NSIS_NAMES]
    offered = re.findall(r'^!insertmacro QUELMAR_LANGUAGE "(\w+)"', read('win32/installer/quelmar.nsi'), re.M)
    if offered != wanted:
        faults.append(f'quelmar.nsi offers {offered}, po/LINGUAS asks for {wanted}')
    texts = sorted(name[:-len('.nsh')] for name in os.listdir(os.path.join(SOURCE, 'win32/installer/languages'))
                   if name.endswith('.nsh'))
    if texts != sorted(wanted):
        faults.append(f'win32/installer/languages/ has {texts}, po/LINGUAS asks for {sorted(wanted)}')

    own = [code for code in languages if code.split('_')[0] in OWN_FACES]
    scaling = read('win32/scaling.cpp')
    table = re.search(r'kLanguageFaces\{\{(.*?)\}\};', scaling, re.S)
    win32 = re.findall(r'\{"(\w+)", \{', table.group(1)) if table else []
    if sorted(win32) != sorted(own):
        faults.append(f'win32/scaling.cpp has faces for {sorted(win32)}, po/LINGUAS needs them for {sorted(own)}')
    page = re.findall(r':root:lang\((\w+)\)', read('web/page/quelmar.css'))
    needed = sorted({code.split('_')[0] for code in own})
    if sorted(page) != needed:
        faults.append(f'web/page/quelmar.css has faces for {sorted(page)}, po/LINGUAS needs them for {needed}')

    for fault in faults:
        print(f'FAIL: {fault}', file=sys.stderr)
    if faults:
        sys.exit(1)
    print(f'language lists: {len(languages)} languages, {len(own)} with faces of their own, all agree')


if __name__ == '__main__':
    main()
