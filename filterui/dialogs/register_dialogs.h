#pragma once
// Registers the maker of every filter dialog built here with the filter table, by
// the factory index of its filter, and the attribute panel with the filter list.
// The program calls it before the main window (and so the table) is made.
void RegisterFilterDialogs();
