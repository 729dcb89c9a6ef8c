#pragma once
// What assistive technology sees of a menu row. Rows show their shortcut
// after a tab ("Новый\tCtrl+N") and Qt's shortcut map is kept empty, so Qt
// would read the tab and the shortcut as part of the name. Here a row is
// named by its caption alone and the shortcut is its key binding, so a
// screen reader says "Новый, Ctrl+N"; a row or heading without a shortcut
// has its access letter as key binding ("Alt+Ф" for "Файл").

// Makes every row of every menu and menu bar speak so; installing twice
// does nothing.
void InstallMenuItemAccessibility();
