// eslint's settings for our JavaScript (tools/lint.sh names the files).
import js from '@eslint/js';
import globals from 'globals';

export default [
  js.configs.recommended,
  {
    languageOptions: { ecmaVersion: 2022, sourceType: 'script', globals: globals.browser },
  },
  {
    files: ['web/page/*.js'],
    languageOptions: { sourceType: 'module' },
  },
  {
    // Pasted by emscripten into its runtime, whose names it uses.
    files: ['web/glue/pre.js'],
    languageOptions: {
      globals: { Module: 'readonly', HEAP32: 'readonly', HEAPU16: 'readonly', _malloc: 'readonly', _free: 'readonly' },
    },
  },
  {
    // Written from sw.js.in by the build.
    files: ['web/page/sw.js'],
    languageOptions: { globals: globals.serviceworker },
  },
];
