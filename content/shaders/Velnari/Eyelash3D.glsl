// Velnari/Eyelash3D: lashes, blended by the alpha of "_MainTex" times
// "_Color", seen from both sides.
#pragma queue 3000
#pragma blend
#pragma zwrite off
#pragma cull off
#pragma alpha_from _MainTex _Color
#pragma default _Color 0.1 0.07 0.06 1
#pragma default _MainTex white

#define SURFACE_BLENDED 1
uniform vec4 _Color;
uniform sampler2D _MainTex;

#include "lit_surface.glsl"

#ifdef FRAGMENT
vec4 Surface() { return texture(_MainTex, v_uv) * _Color; }
#endif
