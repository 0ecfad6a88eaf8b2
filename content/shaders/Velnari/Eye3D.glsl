// Velnari/Eye3D: the modelled eye shape, in layers (see the include), with
// an outline "_Outline" units wide.
#pragma outline
#pragma default _SkinColor 1 0.87 0.78 1
#pragma default _Color 1 1 1 1
#pragma default _MainTex clear
#pragma default _EyeMakeup clear
#pragma default _Outline 0
#pragma default _OutlineColor 0.2 0.14 0.13 1

#include "eye_surface.glsl"
