; The Windows installer: quelmar.exe into Program Files, a Start-menu entry, an uninstaller and
; an entry in the installed programs. The build passes VERSION, PROGRAM, ICON, LICENSE and OUTFILE:
;   makensis -DVERSION=1.0.0 -DPROGRAM=quelmar.exe -DICON=quelmar.ico -DLICENSE=LICENSE \
;            -DOUTFILE=quelmar-1.0.0-setup.exe quelmar.nsi
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "x64.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quelmar"

Name "Quelmar"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Quelmar"
; Program Files and the machine's uninstall entry need an administrator.
RequestExecutionLevel admin
ManifestSupportedOS all
BrandingText "Quelmar ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1031 "ProductName" "Quelmar"
VIAddVersionKey /LANG=1031 "FileDescription" "Quelmar ${VERSION} Setup"
VIAddVersionKey /LANG=1031 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "CompanyName" "Quelmar developers"
VIAddVersionKey /LANG=1031 "LegalCopyright" "MIT License"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\quelmar.exe"

!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The program speaks German; so does its installer.
!insertmacro MUI_LANGUAGE "German"

Function .onInit
  ; A 64-bit program: its registry entries belong in the 64-bit view.
  SetRegView 64
FunctionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

Section "Quelmar"
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File "/oname=quelmar.exe" "${PROGRAM}"
  File "/oname=LICENSE.txt" "${LICENSE}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Quelmar.lnk" "$INSTDIR\quelmar.exe" "" "$INSTDIR\quelmar.exe" 0 \
                 SW_SHOWNORMAL "" "Spulenrechner: Eigenkapazität und Induktivität"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Quelmar"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Quelmar developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\quelmar.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ; Kilobytes, as the installed programs list shows it.
  SectionGetSize 0 $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\Quelmar.lnk"
  Delete "$INSTDIR\quelmar.exe"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
