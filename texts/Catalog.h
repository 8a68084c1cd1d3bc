#pragma once

#include <QStringList>

#include "Translate.h"

namespace padmill {

// The language the program speaks: Japanese, in which every text is written, unless the user's
// languages ask for English first.
enum class UiLanguage { kJapanese, kEnglish };

// The first of the user's languages (as QLocale::uiLanguages() lists them, best first) that the
// program has: Japanese or English. None of them, the C locale included, means Japanese.
UiLanguage ChooseLanguage(const QStringList& uiLanguages);

// Loads the catalog for a language, with Qt's own translations of it, replacing the ones loaded
// before (in the application too, once installed there).
void LoadCatalog(UiLanguage language);
// Installs the loaded catalogs into the application, so that the windows' tr() texts and Qt's own
// dialogs, buttons and context menus speak the language. Needs the application object.
void InstallCatalog();
UiLanguage LoadedLanguage();

}  // namespace padmill
