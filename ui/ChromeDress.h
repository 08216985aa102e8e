#pragma once

class TVistaManifest;

// Gives a window's chrome its nine frame pictures and five caption button strips.
void DressChrome(TVistaManifest& chrome);
