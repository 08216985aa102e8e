#pragma once
class Vidorra;

// The five lines that start every compilation and every burn in the log.
void WriteStartHeader(Vidorra& vidorra, bool burn);
