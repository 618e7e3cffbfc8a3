// WDialog: the shared layer's dialog base.
#include "dialogs/wdialog.h"

IMPLEMENT_DYNAMIC(WDialog, CDialog)
