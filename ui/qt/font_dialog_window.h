#pragma once
// The window of the font chooser: face, style and size lists, the effects,
// a list of colours, the scripts the face offers and a sample. It reports
// the choices; TFontDialog decides what they change in its font.

#include "vcl/color.h"
#include "vcl/font.h"

#include <QDialog>
#include <QFont>
#include <QString>

#include <optional>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;

class FontDialogWindow : public QDialog {
    Q_OBJECT

public:
    // Starts on `font`: its face (or the one drawn in its place), style,
    // size, effects, colour and script.
    FontDialogWindow(const TFont& font, QWidget* parent);

    // The chosen face, spelled as the face list spells it.
    QString Face() const;
    // True when the chosen face is not the one the window started on, case aside.
    bool FaceChanged() const;
    // The character height in pixels of the chosen size on this screen.
    int CharacterPixels() const;
    // Bold, italic, underline and strikeout as chosen.
    TFontStyles Styles() const;
    // The character set the script box shows; none when the face offers none.
    std::optional<TFontCharset> Script() const;
    // True once the user picked an entry of the script box, the shown one included.
    bool ScriptPicked() const { return scriptPicked_; }
    // True once the user picked an entry of the colour box, the shown one included.
    bool ColorPicked() const { return colorPicked_; }
    // The colour of the colour box's entry, as a plain colour.
    TColor PickedColor() const;

private:
    void CreateParts();
    void LayOut();
    QGroupBox* EffectsGroup();
    void Connect();
    void Start();
    void FaceTyped(const QString& text);
    void FaceChosen();
    void FillStyles();
    void StyleChosen();
    void FillSizes();
    void SizeTyped(const QString& text);
    void FillScripts(int wanted);
    void ShowSample();
    void UpdateOk();
    int Points() const;

    int dpi_;                 // the screen's logical dots per inch
    TFont start_;             // the font the window started on
    QString startFace_;
    QFont styleFont_;         // weight and slant of the chosen style
    bool typingFace_ = false; // the face list follows the face box, not the reverse
    bool scriptPicked_ = false;
    bool colorPicked_ = false;

    QLineEdit* faceEdit_;
    QListWidget* faceList_;
    QLineEdit* styleEdit_;
    QListWidget* styleList_;
    QLineEdit* sizeEdit_;
    QListWidget* sizeList_;
    QCheckBox* strikeoutBox_;
    QCheckBox* underlineBox_;
    QComboBox* colorBox_;
    QComboBox* scriptBox_;
    QLabel* sample_;
    QDialogButtonBox* buttons_;
};
