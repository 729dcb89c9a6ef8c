#pragma once
// TOpenDialog and TSaveDialog: the file choosers of Open and Save. Each keeps
// its own FileName and FilterIndex from one use to the next; only a confirmed
// dialog changes them.

#include "vcl/component.h"

#include <string>

class TOpenDialog : public TComponent {
public:
    explicit TOpenDialog(TComponent* AOwner);

    // Shows the dialog modally. True when the user confirmed a name; false
    // (nothing changed) when the user cancelled or it could not be shown.
    bool Execute();

    std::string Filter;      // "description|pattern|description|pattern..."
    int FilterIndex = 1;     // 1-based row of the filter list
    std::string DefaultExt;
    std::string FileName;
    std::string InitialDir;
    std::string Title;
    unsigned Options = 0;

protected:
    virtual bool IsSaveDialog() const { return false; }
};

class TSaveDialog : public TOpenDialog {
public:
    using TOpenDialog::TOpenDialog;

protected:
    bool IsSaveDialog() const override { return true; }
};

enum TOpenOption : unsigned { ofHideReadOnly = 1, ofEnableSizing = 2 };

// True for an existing entry that is not a folder; false for an empty name.
bool IsExistingFile(const std::string& name);
