#include "Catalog.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <algorithm>
#include <limits>
#include <memory>

namespace padmill {

namespace {

struct Catalogs {
    UiLanguage language = UiLanguage::kJapanese;
    std::unique_ptr<QTranslator> own;  // none for Japanese: the texts are written in it
    std::unique_ptr<QTranslator> qt;
    bool installed = false;  // in the application, for tr() and Qt's own texts
};

Catalogs& Loaded() {
    static Catalogs catalogs;
    return catalogs;
}

QString LanguageCode(UiLanguage language) {
    return language == UiLanguage::kEnglish ? QStringLiteral("en") : QStringLiteral("ja");
}

// The program's language, in the session's territory where the session speaks it: a session
// locale itself would bring the other languages it lists (LANGUAGE=en:ja), which Qt's file types
// then take their names from.
QLocale ProgramLocale(UiLanguage language) {
    const QLocale::Language spoken = language == UiLanguage::kEnglish ? QLocale::English : QLocale::Japanese;
    const QLocale session = QLocale::system();
    return QLocale(spoken, session.language() == spoken ? session.territory() : QLocale::AnyTerritory);
}

void SetInstalled(Catalogs& catalogs, bool installed) {
    // Qt asks the translator installed last first, so the program's own texts win over Qt's.
    for (QTranslator* translator : {catalogs.qt.get(), catalogs.own.get()}) {
        if (translator && installed) {
            QCoreApplication::installTranslator(translator);
        } else if (translator) {
            QCoreApplication::removeTranslator(translator);
        }
    }
    catalogs.installed = installed;
}

// n picks the form of a text with numerus forms; -1 for a text without.
std::string TranslateWithForms(const char* context, const char* source, int n) {
    const Catalogs& catalogs = Loaded();
    if (catalogs.own) {
        const QString text = catalogs.own->translate(context, source, nullptr, n);
        if (!text.isEmpty()) {
            return text.toStdString();
        }
    }
    return source;
}

}  // namespace

UiLanguage ChooseLanguage(const QStringList& uiLanguages) {
    for (const QString& name : uiLanguages) {
        // Cuts at either separator: "en-Latn-GB" and "en_GB" both give "en".
        const QString language = name.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0);
        if (language == QLatin1String("ja")) {
            return UiLanguage::kJapanese;
        }
        if (language == QLatin1String("en")) {
            return UiLanguage::kEnglish;
        }
    }
    return UiLanguage::kJapanese;
}

void LoadUserLanguage() {
    LoadCatalog(ChooseLanguage(QLocale::system().uiLanguages()));
}

void LoadCatalog(UiLanguage language) {
    Catalogs& catalogs = Loaded();
    const bool installed = catalogs.installed;
    if (installed) {
        SetInstalled(catalogs, false);
    }
    catalogs.language = language;
    catalogs.own.reset();
    if (language == UiLanguage::kEnglish) {
        catalogs.own = std::make_unique<QTranslator>();
        if (!catalogs.own->load(QStringLiteral(":/i18n/padmill_en.qm"))) {
            catalogs.own.reset();
        }
    }
    // Qt's own texts (the file dialog, the message boxes' buttons, context menus); without
    // Debian's translations they stay in English. The file types the save dialog names come from
    // the default locale's language.
    QLocale::setDefault(ProgramLocale(language));
    catalogs.qt = std::make_unique<QTranslator>();
    if (!catalogs.qt->load(QStringLiteral("qtbase_") + LanguageCode(language),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        catalogs.qt.reset();
    }
    if (installed) {
        SetInstalled(catalogs, true);
    }
}

void InstallCatalog() {
    SetInstalled(Loaded(), true);
}

UiLanguage LoadedLanguage() {
    return Loaded().language;
}

std::string Translate(const char* context, const char* source) {
    return TranslateWithForms(context, source, -1);
}

// A count beyond Qt's int takes the form of many in English.
std::string Translate(const char* context, const char* source, std::nullptr_t, uint64_t count) {
    return TranslateWithForms(context, source,
                              static_cast<int>(std::min<uint64_t>(count, std::numeric_limits<int>::max())));
}

}  // namespace padmill
