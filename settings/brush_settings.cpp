/*
 * Copies one brush over another by assignment; a self-copy does nothing.
 */
#include "settings/brush_settings.h"

Morlaven::cImageBrush& CopyBrushSettings(Morlaven::cImageBrush& target, const Morlaven::cImageBrush& source) {
  if (&target != &source) target = source;
  return target;
}
