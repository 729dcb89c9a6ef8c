#pragma once

class TClassRegistry;

// Registers the component layer's own classes (TComponent, TControl,
// TWinControl, TForm) with the properties a definition may store for them.
void RegisterControlClasses(TClassRegistry& registry);
