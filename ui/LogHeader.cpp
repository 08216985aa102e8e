/*
 * Writes a blank line, a rule of 47 underscores, an indented title for a burn or a compilation, an
 * indented placeholder date line and another blank line to the log.
 */
#include "ui/LogHeader.h"

#include <string>

#include "app/Vidorra.h"

void WriteStartHeader(Vidorra& vidorra, bool burn) {
    vidorra.Log(L"");
    vidorra.Log(std::wstring(47, L'_'));
    vidorra.Log(burn ? std::wstring(33, L' ') + L"Start new burn" : std::wstring(26, L' ') + L"Start new compilation");
    vidorra.Log(std::wstring(26, L' ') + L"Write date here");
    vidorra.Log(L"");
}
