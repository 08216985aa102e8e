#pragma once
#include <QFont>

// The one font of every window: the windows are drawn for Tahoma 8 point. Tahoma is not free;
// Wine's metric-compatible Tahoma (Debian's fonts-wine) takes its place, registered from
// /usr/share/wine/fonts when it is there, else DejaVu Sans at the same size.
QFont WindowFont();
