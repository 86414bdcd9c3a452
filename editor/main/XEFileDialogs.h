#pragma once
// The two file dialogs the main window tells apart when the user has chosen:
// an open dialog whose file becomes the file loaded at start instead of
// being loaded now, and a save dialog whose proposed name follows the
// chosen file type.

#include "gui/HfcFileDialog.h"

class XEFileSelectDialog : public CHfcOpenFileDialog {};

class XESaveFileDialog : public CHfcSaveFileDialog {};
