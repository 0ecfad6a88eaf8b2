// Velnari/Eye: the painted eye area of a face, in layers (see the include).
#pragma default _SkinColor 1 0.87 0.78 1
#pragma default _Color 1 1 1 1
#pragma default _MainTex clear
#pragma default _EyeMakeup clear

#include "eye_surface.glsl"
