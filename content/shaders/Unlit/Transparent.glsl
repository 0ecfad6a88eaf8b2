// Unlit/Transparent: "_MainTex" times "_Color", blended, unlit.
#pragma queue 3000
#pragma blend
#pragma zwrite off
#pragma alpha_from _MainTex _Color
#pragma default _Color 1 1 1 1
#pragma default _MainTex white

#include "unlit_blended.glsl"
