// Sprites/Default: flat pictures, "_MainTex" times "_Color" times the vertex
// colour, blended and seen from both sides.
#pragma queue 3000
#pragma blend
#pragma zwrite off
#pragma alpha_from _MainTex _Color
#pragma cull off
#pragma default _Color 1 1 1 1
#pragma default _MainTex white

#include "unlit_blended.glsl"
