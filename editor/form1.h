#pragma once
// TForm1: the main window. It adds to TForm only the references to its
// components and the handlers of the nine commands; its definition binds
// each button and menu item to a handler by name.

#include "vcl/form.h"

class TMemo;
class TMainMenu;
class TMenuItem;
class TPanel;
class TSpeedButton;
class TColorDialog;
class TFontDialog;
class TSaveDialog;
class TOpenDialog;

class TForm1 : public TForm {
public:
    explicit TForm1(TComponent* AOwner);

    std::string ClassName() const override { return "TForm1"; }
    const TPublished& Published() const override;

    TMemo* Memo1 = nullptr;
    TMainMenu* MainMenu1 = nullptr;
    TMenuItem* N1 = nullptr;
    TMenuItem* N2 = nullptr;
    TMenuItem* mAlign = nullptr;
    TMenuItem* mLeft = nullptr;
    TMenuItem* mRight = nullptr;
    TMenuItem* mCenter = nullptr;
    TMenuItem* mColor = nullptr;
    TMenuItem* mFont = nullptr;
    TMenuItem* mNew = nullptr;
    TMenuItem* mOpen = nullptr;
    TMenuItem* mSave = nullptr;
    TMenuItem* N12 = nullptr;
    TMenuItem* mExit = nullptr;
    TPanel* Panel1 = nullptr;
    TSpeedButton* BtnNew = nullptr;
    TSpeedButton* BtnOpen = nullptr;
    TSpeedButton* BtnSave = nullptr;
    TSpeedButton* BtnLeft = nullptr;
    TSpeedButton* BtnCenter = nullptr;
    TSpeedButton* BtnRight = nullptr;
    TSpeedButton* BtnColor = nullptr;
    TSpeedButton* BtnFont = nullptr;
    TColorDialog* ColorDialog1 = nullptr;
    TFontDialog* FontDialog1 = nullptr;
    TSaveDialog* SaveDialog1 = nullptr;
    TOpenDialog* OpenDialog1 = nullptr;

    void mExitClick(TObject* Sender);
    void BtnOpenClick(TObject* Sender);
    void BtnSaveClick(TObject* Sender);
    void BtnNewClick(TObject* Sender);
    void BtnLeftClick(TObject* Sender);
    void BtnCenterClick(TObject* Sender);
    void BtnRightClick(TObject* Sender);
    void BtnColorClick(TObject* Sender);
    void BtnFontClick(TObject* Sender);
    void FormCreate(TObject* Sender);
};

// The one main window, made at start-up.
extern TForm1* Form1;
