// The eye area: the skin colour "_SkinColor", then the eye picture
// "_MainTex" tinted by "_Color", then the make-up "_EyeMakeup", then the
// members of the eye make-up family, each a picture tinted by its own
// colour: eyelid, eye shadow, eyeliner, eye freckles, eye tattoo (the order
// they are laid on, bottom first); each laid over the one below by its
// alpha. Every picture is a layer: one that is missing or clear everywhere
// is not read at all.
#pragma layer _MainTex
#pragma layer _EyeMakeup
#pragma layer _EyelidTex
#pragma layer _EyeShadowTex
#pragma layer _EyelinerTex
#pragma layer _EyeFreckleTex
#pragma layer _EyeTattooTex
uniform vec4 _SkinColor;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform sampler2D _EyeMakeup;
uniform sampler2D _EyelidTex;
uniform vec4 _EyelidColor;
uniform sampler2D _EyeShadowTex;
uniform vec4 _EyeShadowColor;
uniform sampler2D _EyelinerTex;
uniform vec4 _EyelinerColor;
uniform sampler2D _EyeFreckleTex;
uniform vec4 _EyeFreckleColor;
uniform sampler2D _EyeTattooTex;
uniform vec4 _EyeTattooColor;

#include "lit_surface.glsl"

#ifdef FRAGMENT
vec3 LayOver(vec3 below, vec4 layer) { return mix(below, layer.rgb, layer.a); }

vec4 Surface() {
  vec3 colour = _SkinColor.rgb;
#ifdef HAS_MainTex
  colour = LayOver(colour, texture(_MainTex, v_uv) * _Color);
#endif
#ifdef HAS_EyeMakeup
  colour = LayOver(colour, texture(_EyeMakeup, v_uv));
#endif
#ifdef HAS_EyelidTex
  colour = LayOver(colour, texture(_EyelidTex, v_uv) * _EyelidColor);
#endif
#ifdef HAS_EyeShadowTex
  colour = LayOver(colour, texture(_EyeShadowTex, v_uv) * _EyeShadowColor);
#endif
#ifdef HAS_EyelinerTex
  colour = LayOver(colour, texture(_EyelinerTex, v_uv) * _EyelinerColor);
#endif
#ifdef HAS_EyeFreckleTex
  colour = LayOver(colour, texture(_EyeFreckleTex, v_uv) * _EyeFreckleColor);
#endif
#ifdef HAS_EyeTattooTex
  colour = LayOver(colour, texture(_EyeTattooTex, v_uv) * _EyeTattooColor);
#endif
  return vec4(colour, 1.0);
}
#endif
