// The page's AES-128-CBC comes from @noble/ciphers, bundled into the module's pre-js by esbuild.
import { cbc } from '@noble/ciphers/aes.js';

globalThis.snowlarkCbc = cbc;
// SHA-256 from @noble/hashes, for the stand-ins that keep a digest of an id instead of the id.
import { sha256 } from '@noble/hashes/sha2.js';

globalThis.snowlarkSha256 = sha256;
