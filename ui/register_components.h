#pragma once

// Registers the window's component classes (text area, toolbar, menu,
// dialogs) with the class registry, once; later calls do nothing.
void RegisterComponentClasses();
