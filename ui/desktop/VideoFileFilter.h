#pragma once
#include <QString>
#include <QStringList>

// The open-file dialog's filters, in the order the user sees them: a description and its
// patterns, as the program has always offered them.
struct VideoFilter {
    const char* description;
    const char* patterns;  // separated by ";" (some with a blank after it)
};

extern const VideoFilter kVideoFilters[17];

// The filters as Qt's file dialog takes them ("Description (pattern pattern)"), to be shown
// with the details hidden, so the user sees each description exactly. The patterns match
// names in any case, and "All files (*.*)" matches every name, with or without a point.
QStringList QtNameFilters();
