// Velnari/Eye: an eyeball. "_MainTex" holds the painted eye; its alpha is a
// tint mask, not opacity: "_Color" (the eye colour) takes the iris where the
// alpha is 1 and leaves the white, the pupil and the highlights where it is
// 0. "_EyeMakeup" is laid over by its alpha (clear unless set; a layer, not
// read while it is missing or clear everywhere).
#pragma layer _EyeMakeup
#pragma default _Color 1 1 1 1
#pragma default _MainTex white
#pragma default _EyeMakeup clear
#pragma default _Outline 0
#pragma default _OutlineColor 0.2 0.14 0.13 1

uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform sampler2D _EyeMakeup;

#include "lit_surface.glsl"

#ifdef FRAGMENT
vec4 Surface() {
  vec4 eye = texture(_MainTex, v_uv);
  vec3 colour = eye.rgb * mix(vec3(1.0), _Color.rgb, eye.a);
#ifdef HAS_EyeMakeup
  vec4 makeup = texture(_EyeMakeup, v_uv);
  colour = mix(colour, makeup.rgb, makeup.a);
#endif
  return vec4(colour, 1.0);
}
#endif
