// escape-run scripts and dumps as the browser test reads them: the script's lines as words,
// escape-run's dump as a tree, and the expectations that can be read off that tree.
'use strict';

// One line's words as escape-run reads them: quoted words take \" \\ \n; a word starting with #
// at the start of the line makes it a comment, later a # starts one when a blank or the end of
// the line follows.
function words(line) {
  const out = [];
  let i = 0;
  while (i < line.length) {
    if (/\s/.test(line[i])) {
      ++i;
      continue;
    }
    if (line[i] === '#' && (out.length === 0 || i + 1 === line.length || /\s/.test(line[i + 1])))
      break;
    let word = '';
    if (line[i] === '"') {
      for (++i; i < line.length && line[i] !== '"'; ++i) {
        if (line[i] === '\\' && i + 1 < line.length) {
          ++i;
          word += line[i] === 'n' ? '\n' : line[i];
        } else {
          word += line[i];
        }
      }
      ++i;
    } else {
      while (i < line.length && !/\s/.test(line[i])) word += line[i++];
    }
    out.push(word);
  }
  return out;
}

// The script's commands: {line, name, args}, blank lines and comments left out.
function commands(text) {
  const out = [];
  text.split('\n').forEach((source, index) => {
    const w = words(source);
    if (w.length) out.push({line: index + 1, name: w[0], args: w.slice(1), source});
  });
  return out;
}

// The JSON value that starts at text[i]: [value, index after it].
function jsonAt(text, i) {
  let depth = 0, j = i, inString = false;
  for (; j < text.length; ++j) {
    const c = text[j];
    if (inString) {
      if (c === '\\') ++j;
      else if (c === '"') {
        inString = false;
        if (depth === 0) {
          ++j;
          break;
        }
      }
    } else if (c === '"') {
      inString = true;
    } else if (c === '[' || c === '{' || c === '(') {
      ++depth;
    } else if (c === ']' || c === '}' || c === ')') {
      if (--depth === 0) {
        ++j;
        break;
      }
    } else if (c === ' ' && depth === 0) {
      break;
    }
  }
  const word = text.slice(i, j);
  try {
    return [JSON.parse(word), j];
  } catch (err) {
    return [word, j];  // "(3 calls)", "(idle open)": what tells lists apart
  }
}

// escape-run's dump as nodes: {name, id, active, parent, children, components: [{type, fields}]}.
function parseDump(text) {
  const roots = [], byId = new Map(), stack = [];
  for (const line of text.split('\n')) {
    if (!line.trim()) continue;
    const depth = line.search(/\S/);
    const body = line.slice(depth);
    if (body.startsWith('- ')) {
      const node = stack[stack.length - 1].node;
      const space = body.indexOf(' ', 2);
      const type = space < 0 ? body.slice(2) : body.slice(2, space);
      const fields = {};
      let i = space < 0 ? body.length : space + 1;
      while (i < body.length) {
        const m = /^(\w+)=/.exec(body.slice(i));
        if (!m) {
          // "playing", "stopped", ...: a state word
          const end = body.indexOf(' ', i);
          fields[body.slice(i, end < 0 ? body.length : end)] = true;
          i = end < 0 ? body.length : end + 1;
          continue;
        }
        const [value, next] = jsonAt(body, i + m[0].length);
        fields[m[1]] = value;
        i = next + 1;
      }
      node.components.push({type, fields});
      continue;
    }
    const m = /^(.*?)(?: #(\S+))? (active|inactive)$/.exec(body);
    if (!m) throw new Error('not a dump line: ' + line);
    while (stack.length && stack[stack.length - 1].depth >= depth) stack.pop();
    const parent = stack.length ? stack[stack.length - 1].node : null;
    const node = {name: m[1], id: m[2] || null, active: m[3] === 'active', parent, children: [],
                  components: []};
    (parent ? parent.children : roots).push(node);
    if (node.id) byId.set(node.id, node);
    stack.push({depth, node});
  }
  return {roots, byId};
}

function find(tree, target) {
  if (target.startsWith('#')) return tree.byId.get(target.slice(1)) || null;
  let nodes = tree.roots, node = null;
  for (const name of target.split('/').filter(Boolean)) {
    node = nodes.find((n) => n.name === name);
    if (!node) return null;
    nodes = node.children;
  }
  return node;
}

function component(node, ...types) {
  for (const type of types) {
    const c = node.components.find((k) => k.type === type);
    if (c) return c;
  }
  return null;
}

const near = (a, b) => Math.abs(a - b) <= 1e-5;

// What an expectation finds in the tree: null when it holds, else what was found; undefined for
// one the tree does not tell (sounds, files, positions, ...).
function check(tree, args) {
  const [what, target, ...rest] = args;
  const node = target !== undefined ? find(tree, target) : null;
  const missing = 'no node ' + target;
  switch (what) {
    case 'active':
    case 'inactive':
      if (!node) return missing;
      return node.active === (what === 'active') ? null : (node.active ? 'active' : 'inactive');
    case 'enabled':
    case 'disabled': {
      const button = node && component(node, 'Button');
      if (!button) return node ? 'no Button on ' + target : missing;
      return button.fields.enabled === (what === 'enabled') ? null
                                                             : (button.fields.enabled ? 'enabled' : 'disabled');
    }
    case 'texture': {
      const picture = node && component(node, 'Image', 'SpriteImage');
      if (!picture) return node ? 'no picture on ' + target : missing;
      const seen = picture.fields.texture !== undefined ? picture.fields.texture : picture.fields.sprite;
      const want = rest[0];
      const same = want === '-' ? seen === null
                                : seen === want || (typeof seen === 'string' && seen.endsWith('/' + want));
      return same ? null : 'texture ' + seen;
    }
    case 'text': {
      const text = node && component(node, 'Text');
      if (!text) return node ? 'no Text on ' + target : missing;
      return text.fields.text === rest[0] ? null : 'text ' + JSON.stringify(text.fields.text);
    }
    case 'tint': {
      const picture = node && component(node, 'Image', 'SpriteImage');
      if (!picture) return node ? 'no picture on ' + target : missing;
      const c = picture.fields.color;
      return rest.every((v, i) => near(Number(v), c[i])) ? null : 'tint ' + c.join(' ');
    }
    case 'muted':
    case 'unmuted': {
      const source = node && component(node, 'AudioSource');
      if (!source) return node ? 'no AudioSource on ' + target : missing;
      return source.fields.mute === (what === 'muted') ? null : (source.fields.mute ? 'muted' : 'unmuted');
    }
    case 'parent': {
      if (!node) return missing;
      const want = rest[0] === '-' ? null : find(tree, rest[0]);
      return node.parent === want ? null : 'parent ' + (node.parent ? node.parent.name : '-');
    }
    default:
      return undefined;
  }
}

module.exports = {words, commands, parseDump, check};
