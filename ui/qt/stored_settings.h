#pragma once

// Nothing is stored between runs: Qt's dialogs keep history, view state and
// custom colours in the user's configuration folder unless they are kept
// from writing there. After this call they read and write nothing there.
void StoreNoSettings();
