<?php
// Prints how many players are registered.
// Usage: php count-players.php WORDPRESS_TREE SITE_URL

require __DIR__ . '/bootstrap.php';

echo count( get_posts( array( 'post_type' => RAVOK_PRIVATE_TYPE, 'post_status' => 'any', 'numberposts' => -1, 'fields' => 'ids' ) ) ), "\n";
