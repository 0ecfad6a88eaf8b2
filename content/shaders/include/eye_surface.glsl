// The eye area: the skin colour "_SkinColor", then the eye picture
// "_MainTex" tinted by "_Color", then the make-up "_EyeMakeup", each laid
// over the one below by its alpha. With EYE_MAKEUP_LAYERS the members of the
// eye make-up family follow, each a picture tinted by its own colour:
// eyelid, eye shadow, eyeliner, eye freckles, eye tattoo (the order they
// are laid on, bottom first).
uniform vec4 _SkinColor;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform sampler2D _EyeMakeup;
#ifdef EYE_MAKEUP_LAYERS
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
#endif

#include "lit_surface.glsl"

#ifdef FRAGMENT
vec3 LayOver(vec3 below, vec4 layer) { return mix(below, layer.rgb, layer.a); }

vec4 Surface() {
  vec3 colour = _SkinColor.rgb;
  colour = LayOver(colour, texture(_MainTex, v_uv) * _Color);
  colour = LayOver(colour, texture(_EyeMakeup, v_uv));
#ifdef EYE_MAKEUP_LAYERS
  colour = LayOver(colour, texture(_EyelidTex, v_uv) * _EyelidColor);
  colour = LayOver(colour, texture(_EyeShadowTex, v_uv) * _EyeShadowColor);
  colour = LayOver(colour, texture(_EyelinerTex, v_uv) * _EyelinerColor);
  colour = LayOver(colour, texture(_EyeFreckleTex, v_uv) * _EyeFreckleColor);
  colour = LayOver(colour, texture(_EyeTattooTex, v_uv) * _EyeTattooColor);
#endif
  return vec4(colour, 1.0);
}
#endif
