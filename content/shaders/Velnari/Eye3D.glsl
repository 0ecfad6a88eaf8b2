// Velnari/Eye3D: the modelled eye shape's lids, in layers (see the include),
// with an outline "_Outline" units wide.
#pragma outline
#pragma default _SkinColor 1 0.87 0.78 1
#pragma default _Color 1 1 1 1
#pragma default _MainTex clear
#pragma default _EyeMakeup clear
#pragma default _EyelidTex clear
#pragma default _EyelidColor 1 1 1 1
#pragma default _EyeShadowTex clear
#pragma default _EyeShadowColor 1 1 1 1
#pragma default _EyelinerTex clear
#pragma default _EyelinerColor 1 1 1 1
#pragma default _EyeFreckleTex clear
#pragma default _EyeFreckleColor 1 1 1 1
#pragma default _EyeTattooTex clear
#pragma default _EyeTattooColor 1 1 1 1
#pragma default _Outline 0
#pragma default _OutlineColor 0.2 0.14 0.13 1

#include "eye_surface.glsl"
