// Velnari/Body: skin, heads and clothes. The texture "_MainTex" tinted by
// "_Color" and by the skin colour "_SkinColor", lit in two tones, with an
// outline "_Outline" units wide (0 draws none). Without a texture it reads
// none.
#pragma outline
#pragma layer _MainTex
#pragma default _Color 1 1 1 1
#pragma default _SkinColor 1 1 1 1
#pragma default _MainTex white
#pragma default _Outline 0
#pragma default _OutlineColor 0.2 0.14 0.13 1

uniform vec4 _Color;
uniform vec4 _SkinColor;
uniform sampler2D _MainTex;

#include "lit_surface.glsl"

#ifdef FRAGMENT
vec4 Surface() {
  vec3 albedo = _Color.rgb * _SkinColor.rgb;
#ifdef HAS_MainTex
  albedo *= texture(_MainTex, v_uv).rgb;
#endif
  return vec4(albedo, 1.0);
}
#endif
