/*
 * Lets the user edit the function settings held in a record that the dialog refers to. The
 * constructor builds the widgets, finds the character boxes again by object name, connects the
 * buttons and then loads the stored values, each step relying on widgets made before it. OK
 * gathers the controls into a FunctionSettings and hands it to StoreFunctionSettings, and a
 * refusal keeps the dialog open. Cancel reloads the controls before it closes, so the same object
 * can be shown again without stale choices.
 */
#include "FunctionDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "CaptionRoom.h"
#include "MessageBox.h"
#include "Messages.h"
#include "PushButtonKeys.h"
#include "RadioGroup.h"

// Null at the start; the constructor does not set it.
TFunctionDlg* FunctionDlg = nullptr;

namespace {

// At 18 rows, the 97 boxes fill five columns and put the last 7 in a sixth.
inline constexpr int kRowsPerColumn = 18;

// The character check boxes in character-table order (codes 9, 10, 32, then 33 to 126).
inline constexpr std::array<const char*, padmill::kCharTableSize> kCharBoxNames = {
    "CheckBox_TAB",  "CheckBox_CRLF", "CheckBox_SPC", "CheckBox_EX",   "CheckBox_DQAT", "CheckBox_SRP",
    "CheckBox_DL",   "CheckBox_PCT",  "CheckBox_AMP", "CheckBox_SQAT", "CheckBox_LBL",  "CheckBox_RBL",
    "CheckBox_AST",  "CheckBox_PLS",  "CheckBox_CMA", "CheckBox_MNS",  "CheckBox_DOT",  "CheckBox_SLS",
    "CheckBox_0",    "CheckBox_1",    "CheckBox_2",   "CheckBox_3",    "CheckBox_4",    "CheckBox_5",
    "CheckBox_6",    "CheckBox_7",    "CheckBox_8",   "CheckBox_9",    "CheckBox_COL",  "CheckBox_SCOL",
    "CheckBox_SNA",  "CheckBox_EQL",  "CheckBox_DNA", "CheckBox_QES",  "CheckBox_ATM",  "CheckBox_LA",
    "CheckBox_LB",   "CheckBox_LC",   "CheckBox_LD",  "CheckBox_LE",   "CheckBox_LF",   "CheckBox_LG",
    "CheckBox_LH",   "CheckBox_LI",   "CheckBox_LJ",  "CheckBox_LK",   "CheckBox_LL",   "CheckBox_LM",
    "CheckBox_LN",   "CheckBox_LO",   "CheckBox_LP",  "CheckBox_LQ",   "CheckBox_LR",   "CheckBox_LS",
    "CheckBox_LT",   "CheckBox_LU",   "CheckBox_LV",  "CheckBox_LW",   "CheckBox_LX",   "CheckBox_LY",
    "CheckBox_LZ",   "CheckBox_LDK",  "CheckBox_BSL", "CheckBox_RDK",  "CheckBox_CAR",  "CheckBox_USC",
    "CheckBox_BQAT", "CheckBox_SA",   "CheckBox_SB",  "CheckBox_SC",   "CheckBox_SD",   "CheckBox_SE",
    "CheckBox_SF",   "CheckBox_SG",   "CheckBox_SH",  "CheckBox_SI",   "CheckBox_SJ",   "CheckBox_SK",
    "CheckBox_SL",   "CheckBox_SM",   "CheckBox_SN",  "CheckBox_SO",   "CheckBox_SP",   "CheckBox_SQ",
    "CheckBox_SR",   "CheckBox_SS",   "CheckBox_ST",  "CheckBox_SU",   "CheckBox_SV",   "CheckBox_SW",
    "CheckBox_SX",   "CheckBox_SY",   "CheckBox_SZ",  "CheckBox_LCK",  "CheckBox_PIPE", "CheckBox_RCK",
    "CheckBox_TILD",
};

// An entry of the two tables below: a character code and its source text, which TextOf translates
// when it is looked up.
struct CharacterText {
    uint8_t code;
    const char* caption;
};

// Boxes whose caption is not their character alone; "&&" shows one ampersand. The captions are
// translated as the dialog's own texts.
inline constexpr std::array<CharacterText, 10> kCharacterTexts = {{
    {9, QT_TRANSLATE_NOOP("TFunctionDlg", "水平タブ")},
    {10, QT_TRANSLATE_NOOP("TFunctionDlg", "改行/復帰")},
    {32, QT_TRANSLATE_NOOP("TFunctionDlg", "空白文字")},
    {'&', "&&"},
    {'\'', QT_TRANSLATE_NOOP("TFunctionDlg", "'(シングルクォート)")},
    {',', QT_TRANSLATE_NOOP("TFunctionDlg", ",(カンマ)")},
    {'-', QT_TRANSLATE_NOOP("TFunctionDlg", "-(ハイフン)")},
    {'.', QT_TRANSLATE_NOOP("TFunctionDlg", ".(ドット)")},
    {':', QT_TRANSLATE_NOOP("TFunctionDlg", ":(コロン)")},
    {';', QT_TRANSLATE_NOOP("TFunctionDlg", ";(セミコロン)")},
}};

// What a screen reader says for the boxes whose caption is a sign alone, which it would read as
// nothing or as a bare symbol.
inline constexpr std::array<CharacterText, 26> kSpokenNames = {{
    {'!', QT_TRANSLATE_NOOP("TFunctionDlg", "感嘆符")},
    {'"', QT_TRANSLATE_NOOP("TFunctionDlg", "二重引用符")},
    {'#', QT_TRANSLATE_NOOP("TFunctionDlg", "シャープ")},
    {'$', QT_TRANSLATE_NOOP("TFunctionDlg", "ドル記号")},
    {'%', QT_TRANSLATE_NOOP("TFunctionDlg", "パーセント記号")},
    {'&', QT_TRANSLATE_NOOP("TFunctionDlg", "アンパサンド")},
    {'(', QT_TRANSLATE_NOOP("TFunctionDlg", "左丸括弧")},
    {')', QT_TRANSLATE_NOOP("TFunctionDlg", "右丸括弧")},
    {'*', QT_TRANSLATE_NOOP("TFunctionDlg", "アスタリスク")},
    {'+', QT_TRANSLATE_NOOP("TFunctionDlg", "プラス記号")},
    {'/', QT_TRANSLATE_NOOP("TFunctionDlg", "スラッシュ")},
    {'<', QT_TRANSLATE_NOOP("TFunctionDlg", "小なり記号")},
    {'=', QT_TRANSLATE_NOOP("TFunctionDlg", "等号")},
    {'>', QT_TRANSLATE_NOOP("TFunctionDlg", "大なり記号")},
    {'?', QT_TRANSLATE_NOOP("TFunctionDlg", "疑問符")},
    {'@', QT_TRANSLATE_NOOP("TFunctionDlg", "アットマーク")},
    {'[', QT_TRANSLATE_NOOP("TFunctionDlg", "左角括弧")},
    {'\\', QT_TRANSLATE_NOOP("TFunctionDlg", "バックスラッシュ")},
    {']', QT_TRANSLATE_NOOP("TFunctionDlg", "右角括弧")},
    {'^', QT_TRANSLATE_NOOP("TFunctionDlg", "キャレット")},
    {'_', QT_TRANSLATE_NOOP("TFunctionDlg", "アンダースコア")},
    {'`', QT_TRANSLATE_NOOP("TFunctionDlg", "バッククォート")},
    {'{', QT_TRANSLATE_NOOP("TFunctionDlg", "左波括弧")},
    {'|', QT_TRANSLATE_NOOP("TFunctionDlg", "縦線")},
    {'}', QT_TRANSLATE_NOOP("TFunctionDlg", "右波括弧")},
    {'~', QT_TRANSLATE_NOOP("TFunctionDlg", "チルダ")},
}};

// The translated text of code in table, or nothing.
template <size_t kSize>
QString TextOf(const std::array<CharacterText, kSize>& table, uint8_t code) {
    // The tables hold only marked source texts. Translating here, at run time, lets the translator
    // installed at that moment decide the language. A linear search is enough for tables this
    // short.
    for (const CharacterText& special : table) {
        if (special.code == code) {
            return TFunctionDlg::tr(special.caption);
        }
    }
    // The null string tells the caller that the code has no entry.
    return {};
}

// A code without an entry is a printable ASCII character and serves as its own caption: 65 gives
// "A". The ampersand cannot do so, because Qt would take a single one as a mnemonic mark.
QString CaptionOf(uint8_t code) {
    const QString special = TextOf(kCharacterTexts, code);
    return special.isEmpty() ? QString(QLatin1Char(static_cast<char>(code))) : special;
}

QPushButton* PlainButton(const QString& caption, const char* name, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);  // Enter has no dialog-wide meaning
    // Measures the caption set above, so a button whose caption changes later needs this call
    // again.
    padmill::KeepCaptionRoom(*button);
    return button;
}

}  // namespace

TFunctionDlg::TFunctionDlg(padmill::VelloxCommonInfo& info, QWidget* parent) : QDialog(parent), info(info) {
    setWindowTitle(tr("機能設定"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    BuildControls();
    // Needs the object names given in BuildControls, and must precede LoadControls, which goes
    // through charBoxes.
    BindCharBoxes();
    ConnectCommands();
    LoadControls();
    padmill::PressFocusedButtonOnEnter(*this);
    // Taken once all the controls are laid out, since the user cannot resize the dialog
    // afterwards.
    setFixedSize(sizeHint());
}

// The controls are made in tab order, which gives the focus chain.
void TFunctionDlg::BuildControls() {
    GroupBox_ASCII = new QGroupBox(tr("テキストモードで使用する文字"), this);
    GroupBox_ASCII->setObjectName(QStringLiteral("GroupBox_ASCII"));
    auto* grid = new QGridLayout(GroupBox_ASCII);
    grid->setVerticalSpacing(0);
    // The index i ties three things together: the character table of the record, kCharBoxNames
    // and, later, charBoxes. A change of order in one must be made in the others, or a box would
    // switch the wrong character.
    for (int i = 0; i < padmill::kCharTableSize; ++i) {
        const uint8_t code = info.GetCharTable()[i].code;
        auto* box = new QCheckBox(CaptionOf(code), GroupBox_ASCII);
        box->setObjectName(QString::fromLatin1(kCharBoxNames[i]));
        // A code missing from kSpokenNames gets an empty name, which leaves the screen reader with
        // the caption.
        box->setAccessibleName(TextOf(kSpokenNames, code));
        // Fills the grid column by column: box 20 goes to row 2 of column 1.
        grid->addWidget(box, i % kRowsPerColumn, i / kRowsPerColumn);
    }
    auto* row = new QHBoxLayout(this);
    row->addWidget(GroupBox_ASCII);
    row->addWidget(BuildOptionColumn());
}

// Creates the option controls first and arranges them afterwards. Qt takes the default tab chain
// from the order of creation, not from the layouts, so moving a control in the second half changes
// its place but not its turn in the focus order.
QWidget* TFunctionDlg::BuildOptionColumn() {
    auto* options = new QWidget(this);
    Button_ALL_ON = PlainButton(tr("全てON"), "Button_ALL_ON", options);
    Button_ALL_OFF = PlainButton(tr("全てOFF"), "Button_ALL_OFF", options);
    // The item order is a contract with ItemOf and NewlineStyleOfItem, which turn a style into an
    // item index and back. Reordering the captions alone would store a different newline style
    // from the one shown.
    RadioGroup_CRLF = new padmill::RadioGroup(
        tr("改行/復帰"), {tr("LFのみ(UNIX)"), tr("CRのみ(MAC)"), QStringLiteral("CR+LF(Windows)")}, options);
    RadioGroup_CRLF->setObjectName(QStringLiteral("RadioGroup_CRLF"));
    // Here too the position carries the meaning: ItemOf and KiloSizeOfItem work with the index,
    // not with the caption.
    RadioGroup_1KBYTE = new padmill::RadioGroup(
        tr("1 KByteのサイズ"), {QStringLiteral("1,024 Byte"), QStringLiteral("1,000 Byte")}, options);
    RadioGroup_1KBYTE->setObjectName(QStringLiteral("RadioGroup_1KBYTE"));

    GroupBox_RONDOM_WRITE = new QGroupBox(tr("ランダム書き込み"), options);
    GroupBox_RONDOM_WRITE->setObjectName(QStringLiteral("GroupBox_RONDOM_WRITE"));
    CheckBox_RONDOM_WRITE = new QCheckBox(QStringLiteral("ON"), GroupBox_RONDOM_WRITE);
    CheckBox_RONDOM_WRITE->setObjectName(QStringLiteral("CheckBox_RONDOM_WRITE"));
    CheckBox_RONDOM_WRITE->setAccessibleName(GroupBox_RONDOM_WRITE->title());  // not a bare "ON"
    (new QVBoxLayout(GroupBox_RONDOM_WRITE))->addWidget(CheckBox_RONDOM_WRITE);

    GroupBox_BYTE_FORMAT_CODE = new QGroupBox(tr("バイトフォーマットコード"), options);
    GroupBox_BYTE_FORMAT_CODE->setObjectName(QStringLiteral("GroupBox_BYTE_FORMAT_CODE"));
    Label_BYTE_FORMAT_CODE = new QLabel(QStringLiteral("0X"), GroupBox_BYTE_FORMAT_CODE);
    Label_BYTE_FORMAT_CODE->setObjectName(QStringLiteral("Label_BYTE_FORMAT_CODE"));
    Label_BYTE_FORMAT_CODE->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Edit_BYTE_FORMAT = new QLineEdit(GroupBox_BYTE_FORMAT_CODE);
    Edit_BYTE_FORMAT->setObjectName(QStringLiteral("Edit_BYTE_FORMAT"));
    // Limits the length only. The field takes any two characters, or fewer, and
    // StoreFunctionSettings receives them as typed.
    Edit_BYTE_FORMAT->setMaxLength(2);
    auto* codeRow = new QHBoxLayout(GroupBox_BYTE_FORMAT_CODE);
    codeRow->addWidget(Label_BYTE_FORMAT_CODE);
    codeRow->addWidget(Edit_BYTE_FORMAT);

    Button_OK = PlainButton(QStringLiteral("OK"), "Button_OK", options);
    Button_CANCEL = PlainButton(tr("キャンセル"), "Button_CANCEL", options);

    auto* column = new QVBoxLayout(options);
    // The column lies within the dialog's own margins, and margins here would indent it a second
    // time.
    column->setContentsMargins(0, 0, 0, 0);
    // Made without a parent; addLayout below passes its ownership to the column.
    auto* allRow = new QHBoxLayout;
    allRow->addWidget(Button_ALL_ON);
    allRow->addWidget(Button_ALL_OFF);
    column->addLayout(allRow);
    column->addWidget(RadioGroup_CRLF);
    column->addWidget(RadioGroup_1KBYTE);
    column->addWidget(GroupBox_RONDOM_WRITE);
    column->addWidget(GroupBox_BYTE_FORMAT_CODE);
    // Takes up the spare height, which keeps OK and Cancel at the bottom.
    column->addStretch();
    auto* closeRow = new QHBoxLayout;
    closeRow->addWidget(Button_OK);
    closeRow->addWidget(Button_CANCEL);
    column->addLayout(closeRow);
    return options;
}

// Looks the boxes up by name below GroupBox_ASCII. The names must therefore be unique and the
// boxes already built: findChild returns the first match, or null when there is none, and
// ShowCharTable uses the pointers without a check.
void TFunctionDlg::BindCharBoxes() {
    for (int i = 0; i < padmill::kCharTableSize; ++i) {
        charBoxes[i] = GroupBox_ASCII->findChild<QCheckBox*>(QString::fromLatin1(kCharBoxNames[i]));
    }
}

// To be called once for a dialog: a second call would connect the buttons again and run each
// handler twice per click.
void TFunctionDlg::ConnectCommands() {
    connect(Button_ALL_ON, &QPushButton::clicked, this, &TFunctionDlg::Button_ALL_ONClick);
    connect(Button_ALL_OFF, &QPushButton::clicked, this, &TFunctionDlg::Button_ALL_OFFClick);
    connect(Button_OK, &QPushButton::clicked, this, &TFunctionDlg::Button_OKClick);
    connect(Button_CANCEL, &QPushButton::clicked, this, &TFunctionDlg::Button_CANCELClick);
}

// Overwrites whatever the user has changed since the last store. The newline style and the
// characters are read straight from the record, the other three controls from the FunctionSettings
// made from it.
void TFunctionDlg::LoadControls() {
    const padmill::FunctionSettings stored = padmill::LoadFunctionSettings(info);
    ShowNewlineType(info.GetNewlineType());
    ShowCharTable(info.GetCharTable());
    RadioGroup_1KBYTE->SetItemIndex(padmill::ItemOf(stored.kiloSize));
    CheckBox_RONDOM_WRITE->setChecked(stored.randomWrite);
    Edit_BYTE_FORMAT->setText(QString::fromStdString(stored.byteFormatText));
}

void TFunctionDlg::ShowNewlineType(padmill::NewlineStyle newlineType) {
    RadioGroup_CRLF->SetItemIndex(padmill::ItemOf(newlineType));
}

void TFunctionDlg::ShowCharTable(const padmill::CharTable& table) {
    for (int i = 0; i < padmill::kCharTableSize; ++i) {
        // Matched by position, not by code. Only the value 1 ticks a box; any other value leaves
        // it clear.
        charBoxes[i]->setChecked(table[i].enabled == 1);
    }
}

// Takes a snapshot of the controls without judging it or touching the record; accepting or
// refusing the values is left to StoreFunctionSettings.
padmill::FunctionSettings TFunctionDlg::ReadControls() const {
    padmill::FunctionSettings settings;
    for (int i = 0; i < padmill::kCharTableSize; ++i) {
        settings.charEnabled[i] = charBoxes[i]->isChecked();
    }
    settings.newlineType = padmill::NewlineStyleOfItem(RadioGroup_CRLF->ItemIndex());
    settings.kiloSize = padmill::KiloSizeOfItem(RadioGroup_1KBYTE->ItemIndex());
    settings.randomWrite = CheckBox_RONDOM_WRITE->isChecked();
    settings.byteFormatText = Edit_BYTE_FORMAT->text().toStdString();
    return settings;
}

// Changes the boxes alone. The record keeps its values until OK, so Cancel still undoes this.
void TFunctionDlg::SetAllCharBoxes(bool checked) {
    for (QCheckBox* box : charBoxes) {
        box->setChecked(checked);
    }
}

void TFunctionDlg::Button_ALL_ONClick() {
    SetAllCharBoxes(true);
}

void TFunctionDlg::Button_ALL_OFFClick() {
    SetAllCharBoxes(false);
}

void TFunctionDlg::Button_OKClick() {
    // A value here means the settings were refused. The handler then returns before accept(), and
    // the controls keep what the user entered, ready to be corrected.
    const std::optional<padmill::SettingsRefusal> refusal =
        padmill::StoreFunctionSettings(info, ReadControls());
    if (refusal) {
        padmill::MessageBox::ShowError(this, QString::fromStdString(padmill::SettingsRefusalText(*refusal)));
        return;
    }
    // Reads the code back after the store, so that the field shows the text the record now gives,
    // not what was typed, when the dialog is next opened.
    Edit_BYTE_FORMAT->setText(QString::fromStdString(padmill::LoadFunctionSettings(info).byteFormatText));
    accept();
}

void TFunctionDlg::Button_CANCELClick() {
    // Done before closing: the controls outlive the closed dialog, and abandoned choices would
    // otherwise reappear the next time it is shown.
    LoadControls();
    reject();
}

// QDialog's own handler answers Esc with reject(), which would close the dialog without the reload
// in Button_CANCELClick. Esc is therefore stopped here, and other keys go on to the base class.
void TFunctionDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}
