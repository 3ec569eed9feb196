/*
 * Allowed deflection in cm: span in metres times 100, over n.
 */
#include "engine/estado_flecha.h"

namespace vendrix {

double FlechaPermissivel(double vao, double flecha) { return vao * 100 / flecha; }

} // namespace vendrix
