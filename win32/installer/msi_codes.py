#!/usr/bin/env python3
"""The MSI's ProductCode and PackageCode, one a line, as name-based UUIDs in braces.

    msi_codes.py VERSION FILE...

The ProductCode follows the version alone; the PackageCode also the files the package holds, so
that two builds of one commit share it and two different packages never do.
"""

import hashlib
import sys
import uuid

# The UpgradeCode of quelmar.wxs: the namespace of every code of Quelmar's MSIs.
UPGRADE_CODE = uuid.UUID("34C9388C-1689-4C04-A5F5-FED8F3975A61")

version, files = sys.argv[1], sys.argv[2:]
contents = hashlib.sha256()
for name in files:
    with open(name, "rb") as f:
        contents.update(hashlib.sha256(f.read()).digest())
for name in (f"product {version}", f"package {version} {contents.hexdigest()}"):
    print("{" + str(uuid.uuid5(UPGRADE_CODE, name)).upper() + "}")
