#pragma once
// What assistive technology sees of a toolbar button: a push button named
// after its command (the widget's accessible name), greyed while disabled,
// whose press action runs the command as a click does.

// Makes every SpeedButtonWidget speak so; installing twice does nothing.
void InstallSpeedButtonAccessibility();
