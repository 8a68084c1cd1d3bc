; The Windows installer, made by scripts/windows with makensis:
;   makensis -DVERSION=<version> -DSTAGE=<folder with the programs> -DOUTFILE=<setup.exe> padmill.nsi
; Installs everything in STAGE into Program Files\Padmill, adds a Start-menu entry and an uninstaller
; that removes exactly what was put down. /S installs and uninstalls without a word.
; A 64-bit installer: it runs wherever the 64-bit program does, Wine's wine64 included.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

Name "Padmill ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Padmill"

!include "MUI2.nsh"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Japanese"
!insertmacro MUI_LANGUAGE "English"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Padmill"

Section "Padmill"
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File /r "${STAGE}\*.*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortCut "$SMPROGRAMS\Padmill.lnk" "$INSTDIR\padmill.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Padmill"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\Padmill.lnk"
  ; The program's folder holds only what the installer put there (Padmill writes its files where
  ; the user says, never beside itself).
  RMDir /r "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
