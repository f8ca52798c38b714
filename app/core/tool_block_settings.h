#pragma once
// The tool values the region and fill tools keep in the settings' Tool block:
// each tool reads and writes its own keys; this passes the kept block to them.
class cSettingsStore;
class cTool;

// Any of the tools may be null (not registered); the others still take their values.
void ReadToolBlockSettings(const cSettingsStore& store, cTool* region, cTool* floodFill, cTool* gradationFill);
void WriteToolBlockSettings(cSettingsStore& store, const cTool* region, const cTool* floodFill,
                            const cTool* gradationFill);
