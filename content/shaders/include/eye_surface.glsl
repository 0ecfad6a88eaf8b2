// The eye area: the skin colour "_SkinColor", then the eye picture
// "_MainTex" tinted by "_Color", then the make-up "_EyeMakeup", each laid
// over the one below by its alpha.
uniform vec4 _SkinColor;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform sampler2D _EyeMakeup;

#include "lit_surface.glsl"

#ifdef FRAGMENT
vec4 Surface() {
  vec3 colour = _SkinColor.rgb;
  vec4 eye = texture(_MainTex, v_uv) * _Color;
  colour = mix(colour, eye.rgb, eye.a);
  vec4 makeup = texture(_EyeMakeup, v_uv);
  colour = mix(colour, makeup.rgb, makeup.a);
  return vec4(colour, 1.0);
}
#endif
