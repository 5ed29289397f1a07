; The Windows installer. It installs Quelmar for the user alone (in %LOCALAPPDATA%\Programs, with
; no administrator rights) or for all users (in Program Files; Windows asks for an administrator
; only then), with a Start-menu entry, an uninstaller and an entry in the installed programs.
; Installing over an older version replaces it in place. make_windows_packages.sh passes VERSION,
; PUBLISHER, COPYRIGHT, PROGRAM, ICON, LICENSE, READMES (a folder with
; CODE.txt for each language) and OUTFILE, and CODESIGN to sign.
;
; Silent: setup.exe /S [/CurrentUser | /AllUsers]; uninstall.exe /S. Exit code 0 only when all is
; done; 2 when Quelmar could not be closed or a file could not be replaced or removed (the reason
; goes to the standard output, when there is one, and into the details list). uninstall.exe /S
; returns at once, as NSIS runs a copy of it from %TEMP%; uninstall.exe /S _?=FOLDER runs in place
; and gives the exit code, and leaves uninstall.exe and FOLDER to its caller.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestSupportedOS all
; The same installer from the same files on every build: no file's time goes in.
SetDateSave off
; CODESIGN signs a file in place: the uninstaller before it goes in, the installer when it is done.
!ifdef CODESIGN
  !uninstfinalize 'bash "${CODESIGN}" "%1"' = 0
  !finalize 'bash "${CODESIGN}" "%1"' = 0
!endif

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quelmar"
; The main window's class (win32/tquelmar.cpp): one per running Quelmar.
!define WINDOW_CLASS "Quelmar"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "Quelmar"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
; Where Quelmar is installed already, else for the user alone.
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_DEFAULT_CURRENTUSER
!include "MultiUser.nsh"
!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "nsDialogs.nsh"
!include "Sections.nsh"
!include "WinMessages.nsh"
!include "WordFunc.nsh"
; MultiUser.nsh asks for the highest rights at the start, which makes Windows ask an administrator
; for elevation even to install for themselves alone; the all-users choice elevates on its own.
RequestExecutionLevel user

Name "Quelmar"
OutFile "${OUTFILE}"
BrandingText "Quelmar ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1031 "ProductName" "Quelmar"
VIAddVersionKey /LANG=1031 "FileDescription" "Quelmar ${VERSION} Setup"
VIAddVersionKey /LANG=1031 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1031 "LegalCopyright" "${COPYRIGHT}"

Var DefaultAllUsers  ; 1: the scope page offers "for all users" first
Var ScopeFixed       ; 1: /CurrentUser or /AllUsers chose the scope
Var ScopeAllUsers
Var ScopeCurrentUser
Var HadDesktopShortcut
Var InstalledVersion ; the Quelmar that the plan speaks of, "" when there is none
Var Plan             ; what this run will do, on the components page
Var MadeParent       ; 1: this install made the folder above its own

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN "$INSTDIR\quelmar.exe"
; NSIS's own title says "Completing … Setup" (German: "wird abgeschlossen") when all is done.
!define MUI_FINISHPAGE_TITLE "$(FinishTitle)"

; NSIS's own welcome text asks to close all other programs so that system files can be updated
; without a restart: nothing of that applies to a small program in a folder of its own.
!define MUI_WELCOMEPAGE_TEXT "$(WelcomeText)"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
Page custom ScopePageShow ScopePageLeave
!define MUI_PAGE_CUSTOMFUNCTION_PRE ComponentsPagePre
!define MUI_PAGE_CUSTOMFUNCTION_SHOW ComponentsPageShow
!define MUI_COMPONENTSPAGE_TEXT_TOP "$Plan"
!insertmacro MUI_PAGE_COMPONENTS
!define MUI_PAGE_CUSTOMFUNCTION_PRE DirectoryPagePre
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!define MUI_PAGE_CUSTOMFUNCTION_SHOW un.ConfirmPageShow
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The pages and our own texts in the user's Windows language, without asking; German, the first,
; where Windows speaks none of these. Each language is NSIS's own file for its pages and ours,
; languages/NAME.nsh, with a LangString for each text of ours (makensis -WX fails on one missing).
!macro QUELMAR_LANGUAGE NAME
  !insertmacro MUI_LANGUAGE "${NAME}"
  !include "${__FILEDIR__}/languages/${NAME}.nsh"
!macroend
!insertmacro QUELMAR_LANGUAGE "German"
!insertmacro QUELMAR_LANGUAGE "English"
!insertmacro QUELMAR_LANGUAGE "French"
!insertmacro QUELMAR_LANGUAGE "Spanish"
!insertmacro QUELMAR_LANGUAGE "Italian"
!insertmacro QUELMAR_LANGUAGE "PortugueseBR"
!insertmacro QUELMAR_LANGUAGE "Dutch"
!insertmacro QUELMAR_LANGUAGE "Polish"
!insertmacro QUELMAR_LANGUAGE "Czech"
!insertmacro QUELMAR_LANGUAGE "Russian"
!insertmacro QUELMAR_LANGUAGE "Ukrainian"
!insertmacro QUELMAR_LANGUAGE "SimpChinese"
!insertmacro QUELMAR_LANGUAGE "Japanese"

; RUNNING QUELMAR, FILES IN USE, FAILURES (for the installer and, with un., the uninstaller)

!macro QUELMAR_FUNCTIONS UN
; Ends the installation with the reason in $R0: in the details list, on the standard output when
; the caller gave one (a silent run's log), and as exit code 2.
Function ${UN}Fail
  DetailPrint $R0
  System::Call 'kernel32::GetStdHandle(i -11) p.r1'
  ${If} $1 != 0
  ${AndIf} $1 != -1
    StrCpy $R0 "$R0$\r$\n"
    System::Call 'kernel32::WideCharToMultiByte(i 65001, i 0, w R0, i -1, p 0, i 0, p 0, p 0) i.r2'
    System::Alloc $2
    Pop $3
    System::Call 'kernel32::WideCharToMultiByte(i 65001, i 0, w R0, i -1, p r3, i r2, p 0, p 0) i.r2'
    IntOp $2 $2 - 1
    System::Call 'kernel32::WriteFile(p r1, p r3, i r2, *i .r4, p 0)'
    System::Free $3
  ${EndIf}
  SetErrorLevel 2
  Abort
FunctionEnd

; A running Quelmar holds quelmar.exe. Asked, the user closes it; silent, it is closed as its
; close button would close it (it asks nothing and keeps nothing).
Function ${UN}CloseQuelmar
  StrCpy $R1 0
  ${Do}
    FindWindow $0 "${WINDOW_CLASS}"
    ${If} $0 == 0
      Return
    ${EndIf}
    ${If} ${Silent}
      ${If} $R1 >= 100
        StrCpy $R0 "$(NotClosed)"
        Call ${UN}Fail
      ${EndIf}
      SendMessage $0 ${WM_CLOSE} 0 0 /TIMEOUT=1000
      Sleep 100
      IntOp $R1 $R1 + 1
    ${ElseIf} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(Running)" IDCANCEL`
      ; Nothing tried to close it: the user chose to stop.
      StrCpy $R0 "$(Cancelled)"
      Call ${UN}Fail
    ${EndIf}
  ${Loop}
FunctionEnd

; Deletes the file $R2, which a program that is just ending may hold a moment longer; $R3 names
; the failure. Nothing is reported done while the file stays.
Function ${UN}DeleteOrFail
  StrCpy $R1 0
  ${Do}
    Delete $R2
    ${IfNot} ${FileExists} $R2
      Return
    ${EndIf}
    ${If} $R1 < 50
      Sleep 100
      IntOp $R1 $R1 + 1
    ${ElseIf} ${Silent}
    ${OrIf} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$R2$\r$\n$\r$\n$(Locked)" IDCANCEL`
      StrCpy $R0 "$R3 $R2"
      Call ${UN}Fail
    ${Else}
      StrCpy $R1 0
    ${EndIf}
  ${Loop}
FunctionEnd
!macroend
!insertmacro QUELMAR_FUNCTIONS ""
!insertmacro QUELMAR_FUNCTIONS "un."

!macro DELETE_OR_FAIL UN FILE FAILURE
  StrCpy $R2 "${FILE}"
  StrCpy $R3 "${FAILURE}"
  Call ${UN}DeleteOrFail
!macroend

; THE SCOPE: FOR ME, OR FOR ALL USERS

; UserInfo, and with it MultiUser.nsh, may call an administrator whom Windows has not elevated
; (UAC) "Admin"; only an elevated run can write Program Files and HKLM. The tests under Wine,
; whose user is always elevated, build with PRETEND_USER to take the way of a user without
; administrator rights, up to the run that asks for elevation (/Elevated).
!macro CHECK_ELEVATION UN
  System::Call 'shell32::IsUserAnAdmin() i .r0'
  !ifdef PRETEND_USER
    ${${UN}GetParameters} $1
    ClearErrors
    ${${UN}GetOptions} $1 "/Elevated" $2
    ${If} ${Errors}
      StrCpy $0 0
    ${EndIf}
  !endif
  ${If} $0 == 0
    StrCpy $MultiUser.Privileges "User"
    Call ${UN}MultiUser.InstallMode.CurrentUser
  ${EndIf}
!macroend

Function .onInit
  !insertmacro MULTIUSER_INIT
  !insertmacro CHECK_ELEVATION ""
  StrCpy $DefaultAllUsers 0
  ${If} $MultiUser.InstallMode == "AllUsers"
    StrCpy $DefaultAllUsers 1
  ${Else}
    ; Without administrator rights MultiUser.nsh does not look for an installation for all users.
    ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 == ""
    ${AndIf} $1 != ""
      StrCpy $DefaultAllUsers 1
    ${EndIf}
  ${EndIf}

  StrCpy $ScopeFixed 0
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/CurrentUser" $0
  ${IfNot} ${Errors}
    StrCpy $ScopeFixed 1
    Call MultiUser.InstallMode.CurrentUser
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/AllUsers" $0
  ${IfNot} ${Errors}
    StrCpy $ScopeFixed 1
    Call ChooseAllUsers
  ${EndIf}
  ${If} ${Silent}
  ${AndIf} $ScopeFixed == 0
  ${AndIf} $DefaultAllUsers == 1
    Call ChooseAllUsers
  ${EndIf}
  ${If} ${Silent}
    Call SelectPreviousComponents
  ${EndIf}
FunctionEnd

Function ChooseAllUsers
  ${If} $MultiUser.Privileges == "Admin"
  ${OrIf} $MultiUser.Privileges == "Power"
    Call MultiUser.InstallMode.AllUsers
    Return
  ${EndIf}
  ; Started elevated and still no administrator (UAC off, say): no second round.
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/Elevated" $1
  ${IfNot} ${Errors}
    MessageBox MB_OK|MB_ICONSTOP "$(NoElevation)" /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
  Call InstallElevated
FunctionEnd

; Runs this installer again as an administrator, for all users, and ends with its outcome. Refused,
; the page stays (the user may choose "for me only"); silent, the installer ends with exit code 2.
Function InstallElevated
  StrCpy $0 "/AllUsers /Elevated"
  ${If} ${Silent}
    StrCpy $0 "/S $0"
  ${EndIf}
  HideWindow
  ClearErrors
  ExecShellWait "runas" "$EXEPATH" $0
  ${If} ${Errors}
    ${If} ${Silent}
      SetErrorLevel 2
      Quit
    ${EndIf}
    BringToFront
    MessageBox MB_OK|MB_ICONINFORMATION "$(NoElevation)"
    Abort
  ${EndIf}
  ; The elevated run showed its own outcome; here the machine's entry tells it. Quit in .onInit
  ; ends with exit code 2 unless told otherwise.
  ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "DisplayVersion"
  ${If} $1 == "${VERSION}"
    SetErrorLevel 0
  ${Else}
    SetErrorLevel 2
  ${EndIf}
  Quit
FunctionEnd

Function ScopePageShow
  ${If} $ScopeFixed == 1
    Abort
  ${EndIf}
  !insertmacro MUI_HEADER_TEXT "$(ScopeTitle)" "$(ScopeSubtitle)"
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateRadioButton} 0 8u 100% 12u "$(ScopeCurrentUser)"
  Pop $ScopeCurrentUser
  ${NSD_CreateLabel} 12u 22u -12u 12u "$LOCALAPPDATA\Programs\Quelmar"
  Pop $0
  ${NSD_CreateRadioButton} 0 44u 100% 12u "$(ScopeAllUsers)"
  Pop $ScopeAllUsers
  ${NSD_CreateLabel} 12u 58u -12u 12u "$PROGRAMFILES64\Quelmar"
  Pop $0
  ${If} $DefaultAllUsers == 1
    ${NSD_Check} $ScopeAllUsers
  ${Else}
    ${NSD_Check} $ScopeCurrentUser
  ${EndIf}
  ${If} $MultiUser.Privileges != "Admin"
  ${AndIf} $MultiUser.Privileges != "Power"
    ; BCM_SETSHIELD: the button asks for an administrator.
    SendMessage $ScopeAllUsers 0x160C 0 1
  ${EndIf}
  nsDialogs::Show
FunctionEnd

Function ScopePageLeave
  ${NSD_GetState} $ScopeAllUsers $0
  ${If} $0 == ${BST_CHECKED}
    StrCpy $DefaultAllUsers 1
    Call ChooseAllUsers
  ${Else}
    StrCpy $DefaultAllUsers 0
    Call MultiUser.InstallMode.CurrentUser
  ${EndIf}
FunctionEnd

; An installation in the chosen scope keeps its folder: the folder page is left out.
Function DirectoryPagePre
  ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
    Abort
  ${EndIf}
FunctionEnd

; What this run will do in the chosen scope, said on the components page: install, reinstall the
; same version, upgrade or downgrade what is there, or install beside the other scope's Quelmar.
Function DescribePlan
  ReadRegStr $InstalledVersion SHCTX "${UNINSTALL_KEY}" "DisplayVersion"
  ${If} $InstalledVersion == ""
    ; The plan names both scopes: "the other one" reads poorly in any language.
    ${If} $MultiUser.InstallMode == "AllUsers"
      ReadRegStr $InstalledVersion HKCU "${UNINSTALL_KEY}" "DisplayVersion"
      StrCpy $Plan "$(PlanBesideCurrentUser)"
    ${Else}
      ReadRegStr $InstalledVersion HKLM "${UNINSTALL_KEY}" "DisplayVersion"
      StrCpy $Plan "$(PlanBesideAllUsers)"
    ${EndIf}
    ${If} $InstalledVersion == ""
      StrCpy $Plan "$(PlanInstall)"
    ${EndIf}
    Return
  ${EndIf}
  ; 0: the same, 1: the installed one is newer, 2: this one is newer.
  ${VersionCompare} $InstalledVersion "${VERSION}" $0
  ${If} $0 == 0
    StrCpy $Plan "$(PlanReinstall)"
  ${ElseIf} $0 == 1
    StrCpy $Plan "$(PlanDowngrade)"
  ${Else}
    StrCpy $Plan "$(PlanUpgrade)"
  ${EndIf}
FunctionEnd

; Without the folder page this page comes last before the installation: its button installs,
; and says so.
Function ComponentsPageShow
  ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
    GetDlgItem $1 $HWNDPARENT 1
    SendMessage $1 ${WM_SETTEXT} 0 "STR:$(^InstallBtn)"
  ${EndIf}
FunctionEnd

; INSTALL

; README.txt in the language the installer speaks.
!macro README_IN LANGUAGE_ID CODE
  ${If} $LANGUAGE == ${LANGUAGE_ID}
    File "/oname=README.txt" "${READMES}/${CODE}.txt"
  ${EndIf}
!macroend

Section "Quelmar" SecProgram
  SectionIn RO
  ; On a fresh profile %LOCALAPPDATA%\Programs does not exist yet: the install makes it, and the
  ; uninstall removes it again when nothing else is in it.
  ${GetParent} "$INSTDIR" $0
  ${IfNot} ${FileExists} "$0\*.*"
    StrCpy $MadeParent 1
  ${EndIf}
  SetOutPath "$INSTDIR"
  Call CloseQuelmar
  ; The program first: while it cannot go, nothing has changed. Then the rest, so that no file
  ; is left over from the older version in place of this one's.
  !insertmacro DELETE_OR_FAIL "" "$INSTDIR\quelmar.exe" "$(NotReplaced)"
  !insertmacro DELETE_OR_FAIL "" "$INSTDIR\LICENSE.txt" "$(NotReplaced)"
  !insertmacro DELETE_OR_FAIL "" "$INSTDIR\README.txt" "$(NotReplaced)"
  !insertmacro DELETE_OR_FAIL "" "$INSTDIR\uninstall.exe" "$(NotReplaced)"
  File "/oname=quelmar.exe" "${PROGRAM}"
  File "/oname=LICENSE.txt" "${LICENSE}"
  !insertmacro README_IN ${LANG_GERMAN} "de"
  !insertmacro README_IN ${LANG_ENGLISH} "en"
  !insertmacro README_IN ${LANG_FRENCH} "fr"
  !insertmacro README_IN ${LANG_SPANISH} "es"
  !insertmacro README_IN ${LANG_ITALIAN} "it"
  !insertmacro README_IN ${LANG_PORTUGUESEBR} "pt_BR"
  !insertmacro README_IN ${LANG_DUTCH} "nl"
  !insertmacro README_IN ${LANG_POLISH} "pl"
  !insertmacro README_IN ${LANG_CZECH} "cs"
  !insertmacro README_IN ${LANG_RUSSIAN} "ru"
  !insertmacro README_IN ${LANG_UKRAINIAN} "uk"
  !insertmacro README_IN ${LANG_SIMPCHINESE} "zh_CN"
  !insertmacro README_IN ${LANG_JAPANESE} "ja"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Quelmar.lnk" "$INSTDIR\quelmar.exe" "" "$INSTDIR\quelmar.exe" 0 \
                 SW_SHOWNORMAL "" "$(ShortcutComment)"

  ; SHCTX: HKLM for all users, HKCU for the user alone.
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "Quelmar"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\quelmar.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ; Kept from the first install through later ones, which find the folder there.
  ${If} $MadeParent == 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "MadeParentFolder" 1
  ${EndIf}
  ; Kilobytes, as the installed programs list shows it.
  SectionGetSize ${SecProgram} $0
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section /o "$(DesktopShortcut)" SecDesktop
  CreateShortcut "$DESKTOP\Quelmar.lnk" "$INSTDIR\quelmar.exe" "" "$INSTDIR\quelmar.exe" 0 \
                 SW_SHOWNORMAL "" "$(ShortcutComment)"
SectionEnd

; Which shortcut this install made, for its uninstaller; one an upgrade no longer wants goes.
Section "-Desktop shortcut record"
  ${If} ${SectionIsSelected} ${SecDesktop}
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "DesktopShortcut" 1
  ${Else}
    ${If} $HadDesktopShortcut == 1
      Delete "$DESKTOP\Quelmar.lnk"
    ${EndIf}
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "DesktopShortcut" 0
  ${EndIf}
SectionEnd

; An upgrade keeps the earlier choice of a desktop shortcut and the earlier folder.
Function SelectPreviousComponents
  ReadRegDWORD $HadDesktopShortcut SHCTX "${UNINSTALL_KEY}" "DesktopShortcut"
  ${If} $HadDesktopShortcut == 1
    !insertmacro SelectSection ${SecDesktop}
  ${EndIf}
FunctionEnd

Function ComponentsPagePre
  Call SelectPreviousComponents
  Call DescribePlan
FunctionEnd

; UNINSTALL

; The uninstaller removes from the scope its installation was made in: the entry that names its
; folder tells which.
Function un.onInit
  !insertmacro MULTIUSER_UNINIT
  !insertmacro CHECK_ELEVATION "un."
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    Call un.MultiUser.InstallMode.CurrentUser
  ${ElseIf} $1 == $INSTDIR
    ${If} $MultiUser.Privileges == "Admin"
    ${OrIf} $MultiUser.Privileges == "Power"
      Call un.MultiUser.InstallMode.AllUsers
    ${Else}
      ${un.GetParameters} $2
      ClearErrors
      ${un.GetOptions} $2 "/Elevated" $3
      ${IfNot} ${Errors}
        MessageBox MB_OK|MB_ICONSTOP "$(UnElevatedFailed)" /SD IDOK
        SetErrorLevel 2
        Quit
      ${EndIf}
      Call un.UninstallElevated
    ${EndIf}
  ${EndIf}
FunctionEnd

; Japanese "アンインストール(&U)" in full-width katakana is wider than NSIS's button, which its own
; file fits with half-width ｱﾝｲﾝｽﾄｰﾙ: the button grows to the left, where the hidden Back button is.
Function un.ConfirmPageShow
  ${If} $LANGUAGE != ${LANG_JAPANESE}
    Return
  ${EndIf}
  GetDlgItem $0 $HWNDPARENT 1
  System::Call '*(i, i, i, i) p.r1'
  System::Call 'user32::GetWindowRect(p r0, p r1)'
  System::Call 'user32::MapWindowPoints(p 0, p $HWNDPARENT, p r1, i 2)'
  System::Call '*$1(i .r2, i .r3, i .r4, i .r5)'
  System::Free $1
  ; Half the button's width again.
  IntOp $6 $4 - $2
  IntOp $6 $6 / 2
  IntOp $2 $2 - $6
  IntOp $4 $4 - $2
  IntOp $5 $5 - $3
  ; SWP_NOZORDER | SWP_NOACTIVATE
  System::Call 'user32::SetWindowPos(p r0, p 0, i r2, i r3, i r4, i r5, i 0x14)'
FunctionEnd

Function un.UninstallElevated
  ; _?= comes last: everything after it is the folder.
  StrCpy $0 "/Elevated _?=$INSTDIR"
  ${If} ${Silent}
    StrCpy $0 "/S $0"
  ${EndIf}
  ; This run's working folder is the one to remove: away from it, so that the elevated run can.
  SetOutPath "$TEMP"
  ClearErrors
  ExecShellWait "runas" "$EXEPATH" $0
  ; Refused or failed to start, or the machine's entry still names this folder.
  StrCpy $1 $INSTDIR
  ${IfNot} ${Errors}
    ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${EndIf}
  ${If} $1 == $INSTDIR
    ${IfNot} ${Silent}
      MessageBox MB_OK|MB_ICONSTOP "$(UnElevatedFailed)"
    ${EndIf}
    SetErrorLevel 2
  ${Else}
    SetErrorLevel 0
  ${EndIf}
  Quit
FunctionEnd

Section "Uninstall"
  Call un.CloseQuelmar
  ; The program first: while it cannot go, nothing else has gone and the entry stays.
  !insertmacro DELETE_OR_FAIL "un." "$INSTDIR\quelmar.exe" "$(NotRemoved)"
  !insertmacro DELETE_OR_FAIL "un." "$INSTDIR\LICENSE.txt" "$(NotRemoved)"
  !insertmacro DELETE_OR_FAIL "un." "$INSTDIR\README.txt" "$(NotRemoved)"
  !insertmacro DELETE_OR_FAIL "un." "$SMPROGRAMS\Quelmar.lnk" "$(NotRemoved)"
  ReadRegDWORD $0 SHCTX "${UNINSTALL_KEY}" "DesktopShortcut"
  ${If} $0 == 1
    !insertmacro DELETE_OR_FAIL "un." "$DESKTOP\Quelmar.lnk" "$(NotRemoved)"
  ${EndIf}
  ; Run in place (_?=), the uninstaller cannot delete itself; its caller does.
  ${If} $EXEPATH != "$INSTDIR\uninstall.exe"
    !insertmacro DELETE_OR_FAIL "un." "$INSTDIR\uninstall.exe" "$(NotRemoved)"
  ${EndIf}
  ; Only if empty: a file the user put there stays, and with it the folder.
  RMDir "$INSTDIR"
  ReadRegDWORD $0 SHCTX "${UNINSTALL_KEY}" "MadeParentFolder"
  ${If} $0 == 1
    ${un.GetParent} "$INSTDIR" $1
    RMDir "$1"
  ${EndIf}
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
