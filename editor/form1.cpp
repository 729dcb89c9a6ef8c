/*
 * Implements the editor's main form and its commands. A table built once pairs each name with a
 * member pointer to a field or a handler, and is shared by every instance through `Published`.
 * Constructing a form first registers the component classes, then `TForm1` under `TForm`, once per
 * process. The handlers act on `Memo1`: clearing it, loading or saving it through a file dialog,
 * and changing its alignment, colour or font; the alignment buttons keep the one for the current
 * alignment disabled.
 */
#include "editor/form1.h"

#include "editor/text_file.h"
#include "ui/color_dialog.h"
#include "ui/file_dialogs.h"
#include "ui/font_dialog.h"
#include "ui/main_menu.h"
#include "ui/memo.h"
#include "ui/panel.h"
#include "ui/register_components.h"
#include "ui/speed_button.h"
#include "vcl/application.h"
#include "vcl/class_registry.h"

TForm1* Form1 = nullptr;

namespace {

const std::string NewDocumentCaption = "NewDocument";

// Each string is the member's own name; fields come first in groups, then the handler methods.
TPublished MakePublished()
{
    TPublished published;
    published.AddField("Memo1", &TForm1::Memo1).AddField("MainMenu1", &TForm1::MainMenu1);
    for (auto [name, field] : {std::pair{"N1", &TForm1::N1}, {"N2", &TForm1::N2}, {"mAlign", &TForm1::mAlign},
                               {"mLeft", &TForm1::mLeft}, {"mRight", &TForm1::mRight}, {"mCenter", &TForm1::mCenter},
                               {"mColor", &TForm1::mColor}, {"mFont", &TForm1::mFont}, {"mNew", &TForm1::mNew},
                               {"mOpen", &TForm1::mOpen}, {"mSave", &TForm1::mSave}, {"N12", &TForm1::N12},
                               {"mExit", &TForm1::mExit}})
        published.AddField(name, field);
    published.AddField("Panel1", &TForm1::Panel1);
    for (auto [name, field] : {std::pair{"BtnNew", &TForm1::BtnNew}, {"BtnOpen", &TForm1::BtnOpen},
                               {"BtnSave", &TForm1::BtnSave}, {"BtnLeft", &TForm1::BtnLeft},
                               {"BtnCenter", &TForm1::BtnCenter}, {"BtnRight", &TForm1::BtnRight},
                               {"BtnColor", &TForm1::BtnColor}, {"BtnFont", &TForm1::BtnFont}})
        published.AddField(name, field);
    published.AddField("ColorDialog1", &TForm1::ColorDialog1)
        .AddField("FontDialog1", &TForm1::FontDialog1)
        .AddField("SaveDialog1", &TForm1::SaveDialog1)
        .AddField("OpenDialog1", &TForm1::OpenDialog1);
    for (auto [name, method] : {std::pair{"mExitClick", &TForm1::mExitClick}, {"BtnOpenClick", &TForm1::BtnOpenClick},
                                {"BtnSaveClick", &TForm1::BtnSaveClick}, {"BtnNewClick", &TForm1::BtnNewClick},
                                {"BtnLeftClick", &TForm1::BtnLeftClick}, {"BtnCenterClick", &TForm1::BtnCenterClick},
                                {"BtnRightClick", &TForm1::BtnRightClick}, {"BtnColorClick", &TForm1::BtnColorClick},
                                {"BtnFontClick", &TForm1::BtnFontClick}, {"FormCreate", &TForm1::FormCreate}})
        published.AddMethod(name, method);
    return published;
}

// The static's initializer runs only on the first call, even with several forms or threads, so
// repeated construction registers nothing twice.
void RegisterForm1Class()
{
    static const bool registered = [] {
        RegisterComponentClasses();
        ClassRegistry().Register<TForm1>("TForm1", "TForm");
        return true;
    }();
    (void)registered;
}

} // namespace

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner)
{
    RegisterForm1Class();
}

const TPublished& TForm1::Published() const
{
    // Built on the first call and kept for the process; every form returns the same table.
    static const TPublished published = MakePublished();
    return published;
}

// ---- commands ------------------------------------------------------------
// A cancelled dialog ends its command with no effect.

void TForm1::BtnNewClick(TObject*)
{
    Memo1->ClearText();
    SetCaption(NewDocumentCaption);
}

void TForm1::BtnOpenClick(TObject*)
{
    if (!OpenDialog1->Execute())
        return;
    // A chosen name that is no existing file leaves the text as it was but still becomes the
    // caption.
    if (IsExistingFile(OpenDialog1->FileName))
        LoadTextFile(*Memo1, OpenDialog1->FileName);
    SetCaption(OpenDialog1->FileName);
}

void TForm1::BtnSaveClick(TObject*)
{
    if (!SaveDialog1->Execute())
        return;
    // If saving throws, the caption line is never reached, so the old name stays.
    SaveTextFile(*Memo1, SaveDialog1->FileName);
    SetCaption(SaveDialog1->FileName);
}

void TForm1::mExitClick(TObject*)
{
    CloseMainWindow();
}

// Each alignment handler disables its own button and enables the other two, so the disabled button
// shows the current alignment.
void TForm1::BtnLeftClick(TObject*)
{
    Memo1->SetAlignment(taLeftJustify);
    BtnCenter->SetEnabled(true);
    BtnRight->SetEnabled(true);
    BtnLeft->SetEnabled(false);
}

void TForm1::BtnCenterClick(TObject*)
{
    Memo1->SetAlignment(taCenter);
    BtnCenter->SetEnabled(false);
    BtnLeft->SetEnabled(true);
    BtnRight->SetEnabled(true);
}

void TForm1::BtnRightClick(TObject*)
{
    Memo1->SetAlignment(taRightJustify);
    BtnRight->SetEnabled(false);
    BtnLeft->SetEnabled(true);
    BtnCenter->SetEnabled(true);
}

void TForm1::BtnColorClick(TObject*)
{
    if (!ColorDialog1->Execute())
        return;
    // The colour and font change only after the dialog returns true.
    Memo1->SetColor(ColorDialog1->Color);
}

void TForm1::BtnFontClick(TObject*)
{
    if (!FontDialog1->Execute())
        return;
    Memo1->SetFont(FontDialog1->Font);
}

void TForm1::FormCreate(TObject*)
{
    // At creation only the left button is disabled, the same state `BtnLeftClick` leaves.
    BtnLeft->SetEnabled(false);
}
