#include "ui/qt/font_dialog_window.h"

#include "vcl/qt/qt_bridge.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <tuple>
#include <utility>

namespace {

struct CharacterSet {
    TFontCharset code;
    const char* name;
    QFontDatabase::WritingSystem system;
};

// The script box lists what a face offers in this order: Western first,
// since nearly every face has it and a new face starts on it; then the other
// scripts written in Latin letters, the other European alphabets, the
// right-to-left scripts, the Asian ones, and Symbol last, as it is no
// language. A Latin face offers all four Latin character sets.
constexpr std::array<CharacterSet, 15> CharacterSets{{
    {0, "Western", QFontDatabase::Latin},
    {238, "Central European", QFontDatabase::Latin},
    {186, "Baltic", QFontDatabase::Latin},
    {162, "Turkish", QFontDatabase::Latin},
    {163, "Vietnamese", QFontDatabase::Vietnamese},
    {204, "Cyrillic", QFontDatabase::Cyrillic},
    {161, "Greek", QFontDatabase::Greek},
    {177, "Hebrew", QFontDatabase::Hebrew},
    {178, "Arabic", QFontDatabase::Arabic},
    {222, "Thai", QFontDatabase::Thai},
    {128, "Japanese", QFontDatabase::Japanese},
    {129, "Hangul", QFontDatabase::Korean},
    {134, "Chinese GB2312", QFontDatabase::SimplifiedChinese},
    {136, "Chinese Big5", QFontDatabase::TraditionalChinese},
    {2, "Symbol", QFontDatabase::Symbol},
}};

struct NamedColor {
    const char* name;
    QRgb rgb;
};

constexpr std::array<NamedColor, 16> StandardColors{{
    {"Black", 0x000000}, {"Maroon", 0x800000}, {"Green", 0x008000}, {"Olive", 0x808000},
    {"Navy", 0x000080},  {"Purple", 0x800080}, {"Teal", 0x008080},  {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0xFF0000},   {"Lime", 0x00FF00},  {"Yellow", 0xFFFF00},
    {"Blue", 0x0000FF},  {"Fuchsia", 0xFF00FF}, {"Aqua", 0x00FFFF}, {"White", 0xFFFFFF},
}};

// What a scalable face offers in the size list.
constexpr std::array<int, 16> StandardSizes{8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// Typed sizes beyond this are refused; nobody edits text at over a metre tall.
constexpr int LargestSize = 999;

// A word of this window in the user's language: this program's own catalog
// first, then the word Qt's own font chooser uses for the same thing (with
// this window's colon), then English.
QString Word(const char* english, const char* qtWord = nullptr)
{
    const QString own = QCoreApplication::translate("FontDialogWindow", english);
    if (own != QLatin1String(english) || qtWord == nullptr)
        return own;
    const QString qt = QCoreApplication::translate("QFontDialog", qtWord);
    if (qt == QLatin1String(qtWord))
        return own;
    return own.endsWith(QLatin1Char(':')) ? qt + QLatin1Char(':') : qt;
}

// The name a screen reader says for a control that a caption introduces:
// the caption without its colon and without the underline mark.
QString SpokenName(QString caption)
{
    if (caption.endsWith(QLatin1Char(':')))
        caption.chop(1);
    for (qsizetype i = 0; i < caption.size(); ++i)
        if (caption[i] == QLatin1Char('&'))
            caption.remove(i, 1);
    return caption;
}

// Italic and oblique both count as italic: the font keeps one bit for both.
bool IsSlanted(const QFont& font)
{
    return font.style() != QFont::StyleNormal;
}

// The faces one may choose; private ones are the desktop's own.
QStringList ScreenFamilies()
{
    QStringList families = QFontDatabase::families();
    families.removeIf([](const QString& family) { return QFontDatabase::isPrivateFamily(family); });
    return families;
}

// The row of the face named `name`, case aside, or else of its first
// foundry ("Nimbus Sans [urw]"), as a name without one means any; -1 if none.
int FamilyRow(const QStringList& families, const QString& name)
{
    if (name.isEmpty())
        return -1;
    for (qsizetype i = 0; i < families.size(); ++i)
        if (families[i].compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    const QString withFoundry = name + QStringLiteral(" [");
    for (qsizetype i = 0; i < families.size(); ++i)
        if (families[i].startsWith(withFoundry, Qt::CaseInsensitive))
            return static_cast<int>(i);
    return -1;
}

// The styles of a face, lightest first and upright before slanted, as the
// font database keeps them in no useful order.
QStringList SortedStyles(const QString& family)
{
    QStringList styles = QFontDatabase::styles(family);
    auto key = [&](const QString& style) {
        const QFont font = QFontDatabase::font(family, style, 12);
        return std::make_tuple(font.weight(), IsSlanted(font), style);
    };
    std::stable_sort(styles.begin(), styles.end(), [&](const QString& a, const QString& b) { return key(a) < key(b); });
    return styles;
}

// The row of the style nearest to `wanted`'s weight and slant. A slant that
// differs outweighs any weight; among equals the style fontconfig draws for
// such a font wins, so a plain face starts on "Book", not "Condensed".
int NearestStyle(const QString& family, const QStringList& styles, const QFont& wanted)
{
    QFont probe(family);
    probe.setWeight(wanted.weight());
    probe.setItalic(IsSlanted(wanted));
    const QString drawn = QFontInfo(probe).styleName();
    int best = styles.isEmpty() ? -1 : 0;
    int bestScore = -1;
    for (qsizetype i = 0; i < styles.size(); ++i) {
        const QFont font = QFontDatabase::font(family, styles[i], 12);
        const int score = (IsSlanted(font) != IsSlanted(wanted) ? 100000 : 0) +
                          2 * std::abs(font.weight() - wanted.weight()) + (styles[i] == drawn ? 0 : 1);
        if (bestScore < 0 || score < bestScore) {
            best = static_cast<int>(i);
            bestScore = score;
        }
    }
    return best;
}

// The point sizes the size list offers for a face in a style.
QList<int> SizesOf(const QString& family, const QString& style)
{
    QList<int> sizes;
    if (!QFontDatabase::isSmoothlyScalable(family, style))
        sizes = QFontDatabase::pointSizes(family, style);
    if (sizes.isEmpty())
        sizes = QList<int>(StandardSizes.begin(), StandardSizes.end());
    return sizes;
}

// A small framed sample of a colour for the colour box.
QIcon Swatch(const QColor& color)
{
    QPixmap picture(16, 12);
    picture.fill(color);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, picture.width() - 1, picture.height() - 1);
    return QIcon(picture);
}

// The point size a font's height stands for at `dpi`; at least 1.
int PointsOf(const TFont& font, int dpi)
{
    // A positive height is the cell height; ToQFont knows its character part.
    const int pixels = font.Height < 0 ? -font.Height : ToQFont(font).pixelSize();
    return std::max(1, qRound(pixels * 72.0 / dpi));
}

} // namespace

FontDialogWindow::FontDialogWindow(const TFont& font, QWidget* parent) : QDialog(parent), start_(font)
{
    dpi_ = logicalDpiY();
    setObjectName(QStringLiteral("FontDialog"));
    setWindowTitle(Word("Font"));
    setSizeGripEnabled(true);
    CreateParts();
    LayOut();
    Connect();
    Start();
}

QString FontDialogWindow::Face() const
{
    const QListWidgetItem* item = faceList_->currentItem();
    return item != nullptr ? item->text() : QString();
}

bool FontDialogWindow::FaceChanged() const
{
    return Face().compare(startFace_, Qt::CaseInsensitive) != 0;
}

int FontDialogWindow::CharacterPixels() const
{
    return qRound(Points() * dpi_ / 72.0);
}

TFontStyles FontDialogWindow::Styles() const
{
    return static_cast<TFontStyles>((styleFont_.weight() > QFont::Normal ? fsBold : 0) |
                                    (IsSlanted(styleFont_) ? fsItalic : 0) |
                                    (underlineBox_->isChecked() ? fsUnderline : 0) |
                                    (strikeoutBox_->isChecked() ? fsStrikeOut : 0));
}

std::optional<TFontCharset> FontDialogWindow::Script() const
{
    if (scriptBox_->currentIndex() < 0)
        return std::nullopt;
    return static_cast<TFontCharset>(scriptBox_->currentData().toInt());
}

TColor FontDialogWindow::PickedColor() const
{
    return FromQColor(colorBox_->currentData().value<QColor>());
}

// The typed size in points; 0 while the size box holds none.
int FontDialogWindow::Points() const
{
    return sizeEdit_->text().toInt();
}

// Creates the named parts; LayOut places them.
void FontDialogWindow::CreateParts()
{
    auto named = [this](auto* widget, const char* name) {
        widget->setObjectName(QLatin1String(name));
        return widget;
    };
    faceEdit_ = named(new QLineEdit(this), "faceEdit");
    faceList_ = named(new QListWidget(this), "faceList");
    styleEdit_ = named(new QLineEdit(this), "styleEdit");
    styleEdit_->setReadOnly(true);
    styleList_ = named(new QListWidget(this), "styleList");
    sizeEdit_ = named(new QLineEdit(this), "sizeEdit");
    sizeEdit_->setValidator(new QIntValidator(1, LargestSize, sizeEdit_));
    sizeList_ = named(new QListWidget(this), "sizeList");
    strikeoutBox_ = named(new QCheckBox(Word("Stri&keout", "Stri&keout"), this), "strikeoutBox");
    underlineBox_ = named(new QCheckBox(Word("&Underline", "&Underline"), this), "underlineBox");
    colorBox_ = named(new QComboBox(this), "colorBox");
    for (const NamedColor& color : StandardColors)
        colorBox_->addItem(Swatch(QColor(color.rgb)), Word(color.name), QColor(color.rgb));
    scriptBox_ = named(new QComboBox(this), "scriptBox");
    sample_ = named(new QLabel(QStringLiteral("AaBbЯяЖж"), this), "sampleText");
    sample_->setAlignment(Qt::AlignCenter);
    // A large size is clipped in the sample instead of growing the window.
    sample_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    sample_->setMinimumSize(160, 64);
    buttons_ = named(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this), "buttonBox");
}

// Three columns of name, edit and list (face, style, size) on top; the
// effects below the face, the sample and the script beside them; the
// buttons at the bottom right.
void FontDialogWindow::LayOut()
{
    auto* grid = new QGridLayout(this);
    const std::array<std::tuple<const char*, const char*, QWidget*>, 3> heads{
        {{"&Font:", "&Font", faceEdit_}, {"Font st&yle:", "Font st&yle", styleList_}, {"&Size:", "&Size", sizeEdit_}}};
    const std::array<QWidget*, 3> edits{faceEdit_, styleEdit_, sizeEdit_};
    const std::array<QListWidget*, 3> lists{faceList_, styleList_, sizeList_};
    for (int column = 0; column < 3; ++column) {
        const auto& [english, qtWord, buddy] = heads[column];
        auto* label = new QLabel(Word(english, qtWord), this);
        label->setBuddy(buddy);
        // The edit and the list under a caption are both named by it.
        edits[column]->setAccessibleName(SpokenName(label->text()));
        lists[column]->setAccessibleName(SpokenName(label->text()));
        grid->addWidget(label, 0, column);
        grid->addWidget(edits[column], 1, column);
        grid->addWidget(lists[column], 2, column);
    }
    faceList_->setMinimumWidth(180);
    sizeList_->setMaximumWidth(90);
    sizeEdit_->setMaximumWidth(90);
    grid->addWidget(EffectsGroup(), 3, 0, 3, 1);
    auto* sampleBox = new QGroupBox(Word("Sample", "Sample"), this);
    sampleBox->setObjectName(QStringLiteral("sampleBox"));
    (new QVBoxLayout(sampleBox))->addWidget(sample_);
    grid->addWidget(sampleBox, 3, 1, 1, 2);
    auto* scriptLabel = new QLabel(Word("Sc&ript:", "Wr&iting System"), this);
    scriptLabel->setBuddy(scriptBox_);
    scriptBox_->setAccessibleName(SpokenName(scriptLabel->text()));
    grid->addWidget(scriptLabel, 4, 1, 1, 2);
    grid->addWidget(scriptBox_, 5, 1, 1, 2, Qt::AlignTop);
    grid->addWidget(buttons_, 6, 0, 1, 3);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
}

// Strikeout, underline and the colour box, in a group of their own.
QGroupBox* FontDialogWindow::EffectsGroup()
{
    auto* group = new QGroupBox(Word("Effects", "Effects"), this);
    group->setObjectName(QStringLiteral("effectsBox"));
    auto* column = new QVBoxLayout(group);
    column->addWidget(strikeoutBox_);
    column->addWidget(underlineBox_);
    auto* label = new QLabel(Word("&Color:"), group);
    label->setBuddy(colorBox_);
    colorBox_->setAccessibleName(SpokenName(label->text()));
    column->addWidget(label);
    column->addWidget(colorBox_);
    column->addStretch();
    return group;
}

// Makes each part update the others as the user works in it.
void FontDialogWindow::Connect()
{
    connect(faceEdit_, &QLineEdit::textEdited, this, &FontDialogWindow::FaceTyped);
    connect(faceList_, &QListWidget::currentRowChanged, this, [this] { FaceChosen(); });
    connect(styleList_, &QListWidget::currentRowChanged, this, [this] { StyleChosen(); });
    connect(sizeEdit_, &QLineEdit::textEdited, this, &FontDialogWindow::SizeTyped);
    connect(sizeList_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item == nullptr)
            return;
        sizeEdit_->setText(item->text());
        ShowSample();
        UpdateOk();
    });
    connect(underlineBox_, &QCheckBox::toggled, this, [this] { ShowSample(); });
    connect(strikeoutBox_, &QCheckBox::toggled, this, [this] { ShowSample(); });
    // Only a user's choice sends `activated`, the entry already shown included.
    connect(colorBox_, &QComboBox::activated, this, [this] {
        colorPicked_ = true;
        ShowSample();
    });
    connect(scriptBox_, &QComboBox::activated, this, [this] { scriptPicked_ = true; });
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// The starting choices from start_: its face, or the one fontconfig draws
// in its place, and the style, size, effects, colour and script it has.
void FontDialogWindow::Start()
{
    styleFont_.setWeight((start_.Style & fsBold) != 0 ? QFont::Bold : QFont::Normal);
    styleFont_.setItalic((start_.Style & fsItalic) != 0);
    underlineBox_->setChecked((start_.Style & fsUnderline) != 0);
    strikeoutBox_->setChecked((start_.Style & fsStrikeOut) != 0);
    sizeEdit_->setText(QString::number(PointsOf(start_, dpi_)));
    // A system colour is none of the list's: the box then shows no entry.
    colorBox_->setCurrentIndex(-1);
    for (int i = 0; i < colorBox_->count(); ++i)
        if (FromQColor(colorBox_->itemData(i).value<QColor>()) == start_.Color)
            colorBox_->setCurrentIndex(i);
    const QStringList families = ScreenFamilies();
    faceList_->addItems(families);
    int row = FamilyRow(families, ToQString(start_.Name));
    if (row < 0)
        row = FamilyRow(families, QFontInfo(ToQFont(start_)).family());
    faceList_->setCurrentRow(row < 0 && !families.isEmpty() ? 0 : row);
    startFace_ = Face();
    FillScripts(start_.Charset);
}

// Typing picks the face of that name, or else the first that begins so, to
// show what is near; the typed text stays as typed.
void FontDialogWindow::FaceTyped(const QString& text)
{
    QList<QListWidgetItem*> found = faceList_->findItems(text, Qt::MatchFixedString);
    if (found.isEmpty() && !text.isEmpty())
        found = faceList_->findItems(text, Qt::MatchStartsWith);
    if (!found.isEmpty()) {
        typingFace_ = true;
        faceList_->setCurrentItem(found.first());
        faceList_->scrollToItem(found.first());
        typingFace_ = false;
    }
    UpdateOk();
}

// A new face: its styles, sizes and scripts, keeping what it also offers.
void FontDialogWindow::FaceChosen()
{
    if (!typingFace_ && faceEdit_->text() != Face())
        faceEdit_->setText(Face());
    FillStyles();
    const std::optional<TFontCharset> shown = Script();
    FillScripts(shown ? *shown : -1);
    UpdateOk();
}

// The new face's styles, on the one nearest to the style chosen so far.
void FontDialogWindow::FillStyles()
{
    const QStringList styles = SortedStyles(Face());
    {
        const QSignalBlocker blocker(styleList_);
        styleList_->clear();
        styleList_->addItems(styles);
        styleList_->setCurrentRow(NearestStyle(Face(), styles, styleFont_));
    }
    StyleChosen();
}

// A new style: its weight and slant, and the sizes it comes in.
void FontDialogWindow::StyleChosen()
{
    const QListWidgetItem* item = styleList_->currentItem();
    styleEdit_->setText(item != nullptr ? item->text() : QString());
    // A face without styles keeps the weight and slant asked for.
    if (item != nullptr)
        styleFont_ = QFontDatabase::font(Face(), item->text(), 12);
    FillSizes();
}

// The sizes of the face and style, keeping the typed size.
void FontDialogWindow::FillSizes()
{
    {
        const QSignalBlocker blocker(sizeList_);
        sizeList_->clear();
        for (int size : SizesOf(Face(), styleEdit_->text()))
            sizeList_->addItem(QString::number(size));
    }
    SizeTyped(sizeEdit_->text());
}

// The size list marks the typed size when it offers it, and nothing else.
void FontDialogWindow::SizeTyped(const QString& text)
{
    const QList<QListWidgetItem*> found = sizeList_->findItems(text, Qt::MatchExactly);
    {
        const QSignalBlocker blocker(sizeList_);
        sizeList_->setCurrentItem(found.isEmpty() ? nullptr : found.first());
        if (found.isEmpty())
            sizeList_->clearSelection();
        else
            sizeList_->scrollToItem(found.first());
    }
    ShowSample();
    UpdateOk();
}

// Refills the script box for the face; it shows `wanted` when the face
// offers it, else its first script.
void FontDialogWindow::FillScripts(int wanted)
{
    const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(Face());
    scriptBox_->clear();
    for (const CharacterSet& script : CharacterSets)
        if (systems.contains(script.system))
            scriptBox_->addItem(Word(script.name), static_cast<int>(script.code));
    const int row = scriptBox_->findData(wanted);
    scriptBox_->setCurrentIndex(row >= 0 ? row : std::min(0, scriptBox_->count() - 1));
}

// The sample is drawn as the text area will draw the confirmed font.
void FontDialogWindow::ShowSample()
{
    TFont shown = start_;
    shown.Name = ToStdString(Face());
    shown.Height = -std::max(1, CharacterPixels());
    shown.Style = Styles();
    sample_->setFont(ToQFont(shown));
    QPalette palette = sample_->palette();
    const QColor color = colorBox_->currentIndex() >= 0 ? colorBox_->currentData().value<QColor>()
                                                          : ToQColor(start_.Color);
    palette.setColor(QPalette::WindowText, color);
    sample_->setPalette(palette);
}

// OK needs a face the face box names exactly, case aside, and a size.
void FontDialogWindow::UpdateOk()
{
    const bool faceNamed = !Face().isEmpty() && faceEdit_->text().compare(Face(), Qt::CaseInsensitive) == 0;
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(faceNamed && sizeEdit_->hasAcceptableInput());
}
