; The Windows installer, made by scripts/windows with makensis:
;   makensis -DVERSION=<version> -DSTAGE=<folder with the programs> -DOUTFILE=<setup.exe>
;            -DICON=<padmill.ico> -DUNINSTALL_LIST=<file.nsh> padmill.nsi
; Installs everything in STAGE into Program Files\Padmill, adds a Start-menu entry and an uninstaller
; that removes exactly what was put down. UNINSTALL_LIST holds a Delete line for every file of STAGE
; and an RMDir line for every folder, deepest first (scripts/windows writes it). /S installs and
; uninstalls without a word.
; A 64-bit installer: it runs wherever the 64-bit program does, Wine's wine64 included.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

Name "Padmill ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Padmill"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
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
  ; Only the files the installer put down: the folder may be one the user chose and also keeps
  ; other things in, Padmill's own dummy files among them. A folder that still holds something stays.
  !include "${UNINSTALL_LIST}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
