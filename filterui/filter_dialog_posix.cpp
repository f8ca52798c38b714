// The dialogs are Windows windows: natively no maker can make one, so the table's
// dialog pointers stay null and there is nothing to delete.
#include "filterui/filter_table.h"

void cFilterDialogDelete::operator()(cFilterDialog*) const {}
