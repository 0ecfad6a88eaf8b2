// UI/Default: interface widgets, drawn like sprites over everything before
// them: no depth test.
#pragma queue 3000
#pragma blend
#pragma zwrite off
#pragma alpha_from _MainTex _Color
#pragma ztest off
#pragma cull off
#pragma default _Color 1 1 1 1
#pragma default _MainTex white

#include "unlit_blended.glsl"
