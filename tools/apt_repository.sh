#!/usr/bin/env bash
# Makes FOLDER, which holds the .deb files, a flat apt repository signed with KEY of the keyring in
# GNUPGHOME: Packages (and Packages.gz), Release, and Release's signatures InRelease and Release.gpg.
# The release publishes one (tools/release.sh); the apt test makes others with it.
#   apt_repository.sh FOLDER KEY
set -euo pipefail

folder=$1 key=$2
options=()
for field in Origin=Quelmar Label=Quelmar "Description=Quelmar, the coil calculator"; do
    options+=(-o "APT::FTPArchive::Release::$field")
done
cd "$folder"
apt-ftparchive packages . >Packages
gzip -9 -n -k -f Packages
# Written beside the folder: in it, Release would list its own half-written self.
release=$(mktemp "../Release.XXXXXX")
apt-ftparchive "${options[@]}" release . >"$release"
mv "$release" Release
chmod 644 Release
gpg --batch --yes --local-user "$key" --clearsign --output InRelease Release
gpg --batch --yes --local-user "$key" --armor --detach-sign --output Release.gpg Release
