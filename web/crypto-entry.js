// The page's AES-128-CBC comes from @noble/ciphers, bundled into the module's pre-js by esbuild.
import { cbc } from '@noble/ciphers/aes.js';

globalThis.snowlarkCbc = cbc;
